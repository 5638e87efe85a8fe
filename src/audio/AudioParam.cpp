/*
 * Holds two atomics: the normalised value as given and the plain value in the parameter's unit,
 * which this class keeps equal to it; subclasses override setValue to derive plain differently.
 * The display text and the integer form are both computed from plain on each call.
 */
#include "audio/AudioParam.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace bz::audio {

AudioParam::AudioParam(std::string name, std::string label, float initial, bool showSign)
    : value(initial), plain(initial), showSign(showSign), name(std::move(name)),
      label(std::move(label)) {}

AudioParam::AudioParam(const AudioParam& other)
    : value(other.value.load(std::memory_order_relaxed)),
      plain(other.plain.load(std::memory_order_relaxed)), showSign(other.showSign),
      name(other.name), label(other.label) {}

AudioParam::~AudioParam() = default;

void AudioParam::setValue(float v) {
    storeValue(v);
    storePlain(v);
}

float AudioParam::getValue() const {
    return value.load(std::memory_order_relaxed);
}

std::string AudioParam::getDisplay() const {
    return formatNumber(loadPlain());
}

float AudioParam::getFloat() const {
    return loadPlain();
}

int32_t AudioParam::getInt() const {
    return roundToInt(loadPlain());
}

std::unique_ptr<AudioParam> AudioParam::clone() const {
    return std::unique_ptr<AudioParam>(new AudioParam(*this));
}

std::string AudioParam::formatNumber(float number) const {
    const float m = std::fabs(number);
    int decimals = 3;
    // Decimals by magnitude: 12.3456 gives 2, so "12.35"; 1234.6 gives 0, so "1235"; from 1000000
    // up it is 6 again.
    if (m >= 1000000.0f)
        decimals = 6;
    else if (m >= 1000.0f)
        decimals = 0;
    else if (m >= 100.0f)
        decimals = 1;
    else if (m >= 10.0f)
        decimals = 2;
    // The largest float with six decimals needs 48 characters.
    char text[64];
    std::snprintf(text, sizeof text, showSign ? "%+.*f" : "%.*f", decimals,
                  static_cast<double>(number));
    return text;
}

int32_t AudioParam::roundToInt(float number) {
    // Rounds half up: 2.5 gives 3 and -2.5 gives -2.
    const double rounded = std::floor(static_cast<double>(number) + 0.5);
    if (std::isnan(rounded))
        return 0;
    // The checks are made on the double, so infinities and values beyond the int range are held at
    // the limits before the cast.
    if (rounded <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

} // namespace bz::audio
