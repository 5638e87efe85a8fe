/*
 * Maps the normalised value linearly onto minimum..maximum; only the plain value differs from the
 * base class.
 */
#include "audio/AudioParamFloat.h"

namespace bz::audio {

AudioParamFloat::AudioParamFloat(std::string name, std::string label, float minimum, float maximum,
                                 float defaultValue, bool showSign)
    : AudioParam(std::move(name), std::move(label), 0.0f, showSign), minimum(minimum),
      maximum(maximum) {
    const float span = maximum - minimum;
    // An empty range has nothing to normalise: it stays at 0.
    const float v = span != 0.0f ? (defaultValue - minimum) / span : 0.0f;
    // Plain is rebuilt from v: minimum 0, maximum 10 and default 4 give v 0.4 and plain 4; an
    // empty range leaves plain at minimum.
    storeValue(v);
    storePlain(v * span + minimum);
}

void AudioParamFloat::setValue(float v) {
    storeValue(v);
    storePlain((maximum - minimum) * v + minimum);
}

std::unique_ptr<AudioParam> AudioParamFloat::clone() const {
    return std::unique_ptr<AudioParam>(new AudioParamFloat(*this));
}

} // namespace bz::audio
