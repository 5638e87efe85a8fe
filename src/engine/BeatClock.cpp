#include "engine/BeatClock.h"

#include <algorithm>
#include <cmath>

namespace bz::audio {

BeatClock::Span BeatClock::advance(const Input& in, std::int64_t internalSamples) {
    Span span;
    const Source now = !in.hostPlaying ? Source::kInternal
                       : in.hasPpq     ? Source::kHostPpq
                                       : Source::kHostSamples;
    const bool continuing = started && now == source;
    started = true;
    source = now;
    const double frames = static_cast<double>(in.frames);

    if (now == Source::kHostPpq) {
        span.end = advanceHostPpq(in, continuing, span);
        lastEnd = span.end;
        return span;
    }

    const double sample =
        now == Source::kInternal ? static_cast<double>(internalSamples) : in.hostSamples;
    if (!continuing || sample != lastEndSample) {
        // A start, or the host's samples jumped: the position follows from
        // the sample position at the tempo in use.
        span.fresh = true;
        baseSample = sample;
        baseBeats = sample * in.beatsPerSample;
        basePerSample = in.beatsPerSample;
    } else if (in.beatsPerSample != basePerSample) {
        baseBeats = lastEnd;
        baseSample = sample;
        basePerSample = in.beatsPerSample;
    }
    span.start = baseBeats + (sample - baseSample) * basePerSample;
    span.end = baseBeats + (sample + frames - baseSample) * basePerSample;
    span.windowStart = span.start;
    lastEnd = span.end;
    lastEndSample = sample + frames;
    return span;
}

double BeatClock::advanceHostPpq(const Input& in, bool continuing, Span& span) {
    const double frames = static_cast<double>(in.frames);
    // Hosts round their quarter-note position (to a tick of a few samples,
    // differently in each block), while their sample position and tempo are
    // exact. Within a stretch of one tempo the position is therefore taken
    // from the samples, placed by the mean of what the host said.
    const double counted = baseBeats + (in.hostSamples - baseSample) * basePerSample;
    const double sameRun = std::max(4.0, frames * 0.25) * in.beatsPerSample;
    const double rounding = std::max(2.0 * in.beatsPerSample, 1.0 / 256.0);
    if (continuing && in.beatsPerSample == basePerSample &&
        std::fabs(in.ppq - (counted + residualSum / residualCount)) <= rounding) {
        residualSum += in.ppq - counted;
        residualCount += 1.0;
        span.start = counted + residualSum / residualCount;
    } else {
        // A start, a jump, a new tempo, or a host whose samples do not
        // follow its quarter notes: the host's position as it is.
        baseBeats = in.ppq;
        baseSample = in.hostSamples;
        basePerSample = in.beatsPerSample;
        residualSum = 0.0;
        residualCount = 1.0;
        span.start = in.ppq;
    }
    if (continuing && std::fabs(span.start - lastEnd) <= sameRun) {
        span.windowStart = lastEnd;
    } else {
        span.windowStart = span.start;
        span.fresh = true;
    }
    return span.start + frames * in.beatsPerSample;
}

} // namespace bz::audio
