#include "engine/Limiter.h"

#include <cmath>

namespace bz::audio {

void Limiter::run(double* left, double* right, std::int32_t frames) {
    double g = gain;
    for (std::int32_t i = 0; i < frames; ++i) {
        // A mono level: what cancels between the channels is not limited.
        const double target = 1.0 / (std::fabs(left[i] + right[i]) * drive + 1.0);
        if (g <= target)
            g += (target - g) * release;
        else
            g -= (g - target) * attack;
        left[i] = left[i] * makeUp * g;
        right[i] = right[i] * makeUp * g;
    }
    gain = g;
}

} // namespace bz::audio
