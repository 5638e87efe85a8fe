#pragma once
// A parameter with an integer range. Every integer of the range gets an almost
// equal share of 0..1; 0 gives the minimum and 1 the maximum.
#include "audio/AudioParam.h"

namespace bz::audio {

class AudioParamInt : public AudioParam {
  public:
    // The normalised value follows from `defaultValue`, which comes back as
    // the typed value. Any thread.
    AudioParamInt(std::string name, std::string label, int32_t minimum, int32_t maximum,
                  int32_t defaultValue, bool showSign);

    void setValue(float v) override;                    // any thread
    std::string getDisplay() const override;            // not the audio thread
    int32_t getInt() const override;                    // any thread
    std::unique_ptr<AudioParam> clone() const override; // not the audio thread

    int32_t getMinimum() const { return minimum; } // any thread
    int32_t getMaximum() const { return maximum; } // any thread

  protected:
    AudioParamInt(const AudioParamInt& other);

  private:
    int32_t minimum;
    int32_t maximum;
    std::atomic<int32_t> current;
};

} // namespace bz::audio
