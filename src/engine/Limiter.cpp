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
    // Each gain moves toward its target by a fixed share per frame:
    // g' = g (1 - k) + target k. What does not depend on the gains (the
    // level's target and target k) is worked out first, in a loop the
    // compiler vectorises; what is left per frame is one multiply and one
    // add on each gain's chain.
    constexpr std::int32_t kChunk = 128;
    double towardUp[kChunk];   // target * release
    double towardDown[kChunk]; // target * attack
    double targets[kChunk];
    const double up = release;
    const double down = attack;
    const double keepUp = 1.0 - up;
    const double keepDown = 1.0 - down;
    // At rest (1) the ceiling stays exactly at 1: (1 - k) + k rounds to 1.
    const double ceilingKeep = 1.0 - ceilingRelease;
    const double ceilingStep = kCeiling * ceilingRelease;
    const double level = drive;
    const double gainUp = makeUp;
    double g = gain;
    double c = ceilingGain;
    for (std::int32_t done = 0; done < frames; done += kChunk) {
        const std::int32_t n = std::min(kChunk, frames - done);
        double* const l = left + done;
        double* const r = right + done;
        // A mono level: what cancels between the channels is not limited.
        for (std::int32_t i = 0; i < n; ++i) {
            const double target = 1.0 / (std::fabs(l[i] + r[i]) * level + 1.0);
            targets[i] = target;
            towardUp[i] = target * up;
            towardDown[i] = target * down;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            // Rising slowly, falling fast; the branch follows the music's
            // envelope and is well predicted.
            if (g <= targets[i])
                g = g * keepUp + towardUp[i];
            else
                g = g * keepDown + towardDown[i];
            const double a = l[i] * gainUp * g;
            const double b = r[i] * gainUp * g;
            // The ceiling: recover, but never above what this frame allows.
            c = c * ceilingKeep + ceilingStep;
            const double peak = std::max(std::fabs(a), std::fabs(b));
            if (peak * c > kCeiling)
                c = kCeiling / peak;
            l[i] = std::clamp(a * c, -kCeiling, kCeiling);
            r[i] = std::clamp(b * c, -kCeiling, kCeiling);
        }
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
