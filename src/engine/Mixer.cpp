/*
 * Answers per-hit and per-voice mixer questions by reading an instrument's strip parameters on
 * every call, with nothing cached, so a host change takes effect at the next hit or block.
 */
#include "engine/Mixer.h"

#include "audio/ParamIndex.h"

#include <cmath>

namespace bz::audio {

namespace {

// Strips count from 1 but strip offsets count from 0: instrument 1 reads instrumentParam(0,
// offset).
std::int32_t stripParam(std::int32_t instrument, InstrumentParamOffset offset) {
    return instrumentParam(instrument - 1, offset);
}

} // namespace

float Mixer::gainOf(std::int32_t index) const {
    const float v = params.getValue(index);
    // The negated test also catches NaN, which yields 0.
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

bool Mixer::isAudible(std::int32_t instrument) const {
    if (!isInstrument(instrument))
        return false;
    bool anySolo = false;
    // One soloed strip anywhere makes solo decide, and mute is then ignored.
    for (std::int32_t i = 1; i <= kInstrumentCount; ++i)
        anySolo = anySolo || params.getInt(stripParam(i, kOffsetSolo)) != 0;
    if (anySolo)
        return params.getInt(stripParam(instrument, kOffsetSolo)) != 0;
    return params.getInt(stripParam(instrument, kOffsetMute)) == 0;
}

std::int32_t Mixer::velocityLimit(std::int32_t instrument) const {
    const double limit =
        static_cast<double>(gainOf(stripParam(instrument, kOffsetVelocity))) / 0.007874015748031496;
    return static_cast<std::int32_t>(limit);
}

float Mixer::voiceGain(std::int32_t instrument, bool reverb) const {
    const float volume = gainOf(stripParam(instrument, kOffsetVolume));
    if (!reverb)
        return volume;
    // Example: send 0.5, volume 0.8 and global reverb 0.5 give 0.2.
    return gainOf(stripParam(instrument, kOffsetReverb)) * volume * gainOf(kReverb);
}

std::int32_t Mixer::outputPair(std::int32_t instrument) const {
    return params.getInt(stripParam(instrument, kOffsetOut));
}

float Mixer::masterGain() const {
    return gainOf(kMasterVolume);
}

} // namespace bz::audio
