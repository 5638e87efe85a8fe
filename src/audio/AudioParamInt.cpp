#include "audio/AudioParamInt.h"

#include <algorithm>
#include <cmath>

namespace bz::audio {

// Slightly below 1, so that v = 1 lands inside the maximum's share.
static constexpr float kShareWidth = 0.99999f;

AudioParamInt::AudioParamInt(std::string name, std::string label, int32_t minimum, int32_t maximum,
                             int32_t defaultValue, bool showSign)
    : AudioParam(std::move(name), std::move(label), 0.0f, showSign), minimum(minimum),
      maximum(maximum), current(minimum) {
    const float span = static_cast<float>(maximum) - static_cast<float>(minimum);
    // An empty range has nothing to normalise: it stays at 0.
    const float offset = static_cast<float>(defaultValue) - static_cast<float>(minimum);
    AudioParamInt::setValue(span != 0.0f ? offset / span : 0.0f);
}

AudioParamInt::AudioParamInt(const AudioParamInt& other)
    : AudioParam(other), minimum(other.minimum), maximum(other.maximum),
      current(other.current.load(std::memory_order_relaxed)) {}

void AudioParamInt::setValue(float v) {
    storeValue(v);
    const float low = static_cast<float>(minimum);
    const float width = static_cast<float>(maximum) + kShareWidth - low;
    const float p = width * v + low;
    storePlain(p);
    // Truncation toward zero, held to the range; compared as floats first so
    // that NaN and values beyond the int range never reach the conversion.
    int32_t typed;
    if (std::isnan(p) || p <= low)
        typed = minimum;
    else if (p >= static_cast<float>(maximum))
        typed = maximum;
    else
        typed = std::clamp(static_cast<int32_t>(p), minimum, maximum);
    current.store(typed, std::memory_order_relaxed);
}

std::string AudioParamInt::getDisplay() const {
    const int32_t typed = getInt();
    std::string text = std::to_string(typed);
    if (getShowSign() && typed >= 0)
        text.insert(text.begin(), '+');
    return text;
}

int32_t AudioParamInt::getInt() const {
    return current.load(std::memory_order_relaxed);
}

std::unique_ptr<AudioParam> AudioParamInt::clone() const {
    return std::unique_ptr<AudioParam>(new AudioParamInt(*this));
}

} // namespace bz::audio
