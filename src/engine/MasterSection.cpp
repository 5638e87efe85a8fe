/*
 * Applies the eight output-pair limiters and measures the block's meters. process first takes up
 * changed Limiter and Make Up parameter values into every limiter, then either runs each pair or
 * advances it as silent. measure reads the result separately.
 */
#include "engine/MasterSection.h"

#include "audio/ParamIndex.h"

#include <algorithm>
#include <cmath>

namespace bz::audio {

void MasterSection::updateSettings() {
    const double limit = params.getValue(kLimiter);
    if (std::fabs(lastLimiter - limit) > 1e-8) {
        lastLimiter = limit;
        // Example: Limiter 0 gives x = 2 and drive 0.1, 0.5 gives drive 1, and 1 gives a drive of
        // just under 10.
        const double x = limit < 0.9999999999 ? 2.0 * (1.0 - limit) : 2.0 * 1e-10;
        const double drive = std::pow(10.0, 1.0 - x);
        for (Limiter& l : limiters)
            l.drive = drive;
    }
    const double makeUp = params.getValue(kMakeUp);
    if (std::fabs(lastMakeUp - makeUp) > 1e-8) {
        lastMakeUp = makeUp;
        // Make Up 0 gives 10^0 = 1, which is the limiter's default; 1 gives 10, and -1 gives 0.1.
        const double gain = std::pow(10.0, (makeUp * 0.5 + 0.5) * 2.0 - 1.0);
        for (Limiter& l : limiters)
            l.makeUp = gain;
    }
}

void MasterSection::process(double* const* work, std::int32_t frames, std::uint32_t soundPairs) {
    if (params.getInt(kLimiterOnOff) != 1)
        return;
    updateSettings();
    for (std::int32_t p = 0; p < kPairCount; ++p) {
        if ((soundPairs & (1u << p)) != 0)
            limiters[p].run(work[2 * p], work[2 * p + 1], frames);
        else
            limiters[p].advanceSilent(frames);
    }
}

void MasterSection::setSampleRate(float rate) {
    for (Limiter& l : limiters)
        l.setSampleRate(static_cast<double>(rate));
}

float MasterSection::meterValue(float peak) {
    // 8.685889 is 20 / ln 10, so the value is 1 + 20·log10(peak) / 40. A peak of 0.1 (-20 dB)
    // gives 0.5.
    return 1.0f + std::log(peak) * 8.685889f / 40.0f;
}

MeterValues MasterSection::measure(const double* const* work, std::int32_t frames,
                                   std::uint32_t soundPairs) {
    // With no sounding pairs both peaks stay 0, and the meter values are minus infinity.
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    for (std::int32_t p = 0; p < kPairCount; ++p) {
        if ((soundPairs & (1u << p)) == 0)
            continue;
        for (std::int32_t i = 0; i < frames; ++i) {
            peakLeft = std::max(peakLeft, static_cast<float>(std::fabs(work[2 * p][i])));
            peakRight = std::max(peakRight, static_cast<float>(std::fabs(work[2 * p + 1][i])));
        }
    }
    return MeterValues{meterValue(peakLeft), meterValue(peakRight)};
}

} // namespace bz::audio
