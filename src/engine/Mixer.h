#pragma once
// The eight instrument strips and the master gains, read from the parameter
// set where they are needed. Instruments are numbered 1..8 (Kick .. Perc2).
#include "audio/AudioData.h"

#include <cstdint>

namespace bz::audio {

class Mixer {
  public:
    static constexpr std::int32_t kPairCount = 8;

    // Reads `params`, which must outlive the mixer. Any thread.
    explicit Mixer(const AudioData& params) : params(params) {}

    // Whether a new hit of `instrument` may start: with any instrument
    // soloed only soloed ones play (mute is then ignored); otherwise the
    // unmuted ones. Audio thread.
    bool isAudible(std::int32_t instrument) const;
    // Highest velocity a hit of `instrument` plays at: the normalised
    // " Velocity" × 127, truncated. Audio thread.
    std::int32_t velocityLimit(std::int32_t instrument) const;
    // Gain of a voice before velocity and master: " Volume" for a direct
    // channel; " Reverb" × " Volume" × global "Reverb" for a "Reverb" channel.
    // Audio thread.
    float voiceGain(std::int32_t instrument, bool reverb) const;
    // The output pair 0..7 of `instrument`. Audio thread.
    std::int32_t outputPair(std::int32_t instrument) const;
    // "Master Volume" as a linear gain. Audio thread.
    float masterGain() const;

    // Whether `instrument` names a mixer strip. Any thread.
    static bool isInstrument(std::int32_t instrument) { return instrument >= 1 && instrument <= 8; }

  private:
    // A normalised value used as a gain: held to 0..1 so that a host sending
    // values outside the range (or NaN) cannot blow up or poison the output.
    float gainOf(std::int32_t index) const;

    const AudioData& params;
};

} // namespace bz::audio
