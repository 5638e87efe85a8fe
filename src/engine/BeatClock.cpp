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
        span.start = in.ppq;
        span.end = in.ppq + frames * in.beatsPerSample;
        // A host may round its position or change tempo inside a block; a
        // small difference from where the last block ended is the same run.
        const double tolerance = std::max(4.0, frames * 0.25) * in.beatsPerSample;
        if (continuing && std::fabs(span.start - lastEnd) <= tolerance) {
            span.windowStart = lastEnd;
        } else {
            span.windowStart = span.start;
            span.fresh = true;
        }
        lastEnd = span.end;
        return span;
    }

    const double sample = now == Source::kInternal ? static_cast<double>(internalSamples)
                                                   : in.hostSamples;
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

} // namespace bz::audio
