#include "engine/Limiter.h"

#include <algorithm>
#include <cmath>

namespace bz::audio {

namespace {

// The per-sample coefficient of a one-pole approach with time constant
// `seconds` at `rate`.
double coefficient(double seconds, double rate) {
    return -std::expm1(-1.0 / (seconds * rate));
}

// A gain that recovers toward 1 over `frames` silent frames; it settles at 1
// once what is left is far below anything audible.
double recover(double gain, double coefficient, std::int32_t frames) {
    const double left = (1.0 - gain) * std::pow(1.0 - coefficient, frames);
    return left < 1e-12 ? 1.0 : 1.0 - left;
}

} // namespace

void Limiter::setSampleRate(double rate) {
    if (!(rate > 0.0))
        return;
    attack = coefficient(kAttackSeconds, rate);
    release = coefficient(kReleaseSeconds, rate);
    ceilingRelease = coefficient(kCeilingReleaseSeconds, rate);
}

void Limiter::run(double* left, double* right, std::int32_t frames) {
    double g = gain;
    double c = ceilingGain;
    for (std::int32_t i = 0; i < frames; ++i) {
        // A mono level: what cancels between the channels is not limited.
        const double target = 1.0 / (std::fabs(left[i] + right[i]) * drive + 1.0);
        if (g <= target)
            g += (target - g) * release;
        else
            g -= (g - target) * attack;
        const double l = left[i] * makeUp * g;
        const double r = right[i] * makeUp * g;
        // The ceiling: recover, but never above what this frame allows.
        c += (1.0 - c) * ceilingRelease;
        const double peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * c > kCeiling)
            c = kCeiling / peak;
        left[i] = std::clamp(l * c, -kCeiling, kCeiling);
        right[i] = std::clamp(r * c, -kCeiling, kCeiling);
    }
    gain = g;
    ceilingGain = c;
}

void Limiter::advanceSilent(std::int32_t frames) {
    if (settled() || frames <= 0)
        return;
    // Silence has target 1: both gains only recover.
    gain = recover(gain, release, frames);
    ceilingGain = recover(ceilingGain, ceilingRelease, frames);
}

} // namespace bz::audio
