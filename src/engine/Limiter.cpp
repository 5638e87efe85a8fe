#include "engine/Limiter.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KDR_LIMITER_FMA 1
#endif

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

// a * b + c, in one rounding where the processor has fused multiply-add.
template <bool kFused> [[gnu::always_inline]] inline double mulAdd(double a, double b, double c) {
    if constexpr (kFused)
        return std::fma(a, b, c);
    else
        return a * b + c;
}

// The ceiling stage of one frame: the gain `c` recovers (by `keep` and
// `step`), but never above what the frame allows; the frame is scaled by it
// and held within full scale.
template <bool kFused>
[[gnu::always_inline]] inline void ceiling(double& c, double& a, double& b, double keep,
                                           double step) {
    c = mulAdd<kFused>(c, keep, step);
    const double peak = std::max(std::fabs(a), std::fabs(b));
    if (peak * c > Limiter::kCeiling)
        c = Limiter::kCeiling / peak;
    a = std::clamp(a * c, -Limiter::kCeiling, Limiter::kCeiling);
    b = std::clamp(b * c, -Limiter::kCeiling, Limiter::kCeiling);
}

// Limits `frames` frames of one pair in place (see Limiter::run).
// Each gain moves toward its target by a fixed share per frame:
// g' = g (1 - k) + target k. What does not depend on the gains (the level's
// target and target k) is worked out first, in a loop the compiler
// vectorises; what is left per frame is one multiply-add on each gain's
// chain.
template <bool kFused>
[[gnu::always_inline]] inline void limit(Limiter& limiter, double* left, double* right,
                                         std::int32_t frames) {
    constexpr std::int32_t kChunk = 128;
    constexpr double kCeiling = Limiter::kCeiling;
    double towardUp[kChunk];   // target * release
    double towardDown[kChunk]; // target * attack
    double targets[kChunk];
    const double release = limiter.release;
    const double attack = limiter.attack;
    const double keepUp = 1.0 - release;
    const double keepDown = 1.0 - attack;
    // At rest (1) the ceiling stays exactly at 1: (1 - k) + k rounds to 1.
    const double ceilingKeep = 1.0 - limiter.ceilingRelease;
    const double ceilingStep = kCeiling * limiter.ceilingRelease;
    const double drive = limiter.drive;
    const double makeUp = limiter.makeUp;
    double g = limiter.gain;
    double c = limiter.ceilingGain;
    for (std::int32_t done = 0; done < frames; done += kChunk) {
        const std::int32_t n = std::min(kChunk, frames - done);
        double* const l = left + done;
        double* const r = right + done;
        // A mono level: what cancels between the channels is not limited.
        for (std::int32_t i = 0; i < n; ++i) {
            const double target = 1.0 / (std::fabs(l[i] + r[i]) * drive + 1.0);
            targets[i] = target;
            towardUp[i] = target * release;
            towardDown[i] = target * attack;
        }
        // The ceiling at rest stays there and changes nothing while no frame
        // reaches it, so then the level stage runs on its own.
        const bool ceilingAtRest = c == 1.0;
        double loudest = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            // The level stage: rising slowly, falling fast. The target follows
            // the waveform, so the direction changes from frame to frame: both
            // are worked out and one is chosen without a branch.
            const double rising = mulAdd<kFused>(g, keepUp, towardUp[i]);
            const double falling = mulAdd<kFused>(g, keepDown, towardDown[i]);
            g = g <= targets[i] ? rising : falling;
            double a = l[i] * makeUp * g;
            double b = r[i] * makeUp * g;
            loudest = std::max(loudest, std::max(std::fabs(a), std::fabs(b)));
            if (!ceilingAtRest)
                ceiling<kFused>(c, a, b, ceilingKeep, ceilingStep);
            l[i] = a;
            r[i] = b;
        }
        if (!ceilingAtRest || loudest <= kCeiling)
            continue;
        for (std::int32_t i = 0; i < n; ++i)
            ceiling<kFused>(c, l[i], r[i], ceilingKeep, ceilingStep);
    }
    limiter.gain = g;
    limiter.ceilingGain = c;
}

#if defined(KDR_LIMITER_FMA)
__attribute__((target("fma"))) void limitFused(Limiter& limiter, double* left, double* right,
                                               std::int32_t frames) {
    limit<true>(limiter, left, right, frames);
}

bool haveFma() {
    static const bool have = __builtin_cpu_supports("fma");
    return have;
}
#endif

} // namespace

void Limiter::setSampleRate(double rate) {
    if (!(rate > 0.0))
        return;
    attack = coefficient(kAttackSeconds, rate);
    release = coefficient(kReleaseSeconds, rate);
    ceilingRelease = coefficient(kCeilingReleaseSeconds, rate);
}

void Limiter::run(double* left, double* right, std::int32_t frames) {
#if defined(KDR_LIMITER_FMA)
    if (haveFma()) {
        limitFused(*this, left, right, frames);
        return;
    }
#endif
    limit<false>(*this, left, right, frames);
}

void Limiter::advanceSilent(std::int32_t frames) {
    if (settled() || frames <= 0)
        return;
    // Silence has target 1: both gains only recover.
    gain = recover(gain, release, frames);
    ceilingGain = recover(ceilingGain, ceilingRelease, frames);
}

} // namespace bz::audio
