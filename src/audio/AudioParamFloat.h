#pragma once
// A parameter with a continuous range: plain = (maximum - minimum) * value + minimum.
#include "audio/AudioParam.h"

namespace bz::audio {

class AudioParamFloat : public AudioParam {
  public:
    // The normalised value follows from `defaultValue`. Any thread.
    AudioParamFloat(std::string name, std::string label, float minimum, float maximum,
                    float defaultValue, bool showSign);

    void setValue(float v) override;                    // any thread
    std::unique_ptr<AudioParam> clone() const override; // not the audio thread

    float getMinimum() const { return minimum; } // any thread
    float getMaximum() const { return maximum; } // any thread

  protected:
    AudioParamFloat(const AudioParamFloat& other) = default;

  private:
    float minimum;
    float maximum;
};

} // namespace bz::audio
