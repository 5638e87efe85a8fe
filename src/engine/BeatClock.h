#pragma once
// The musical time of each block, in beats (quarter notes).
//
// With the host's quarter-note position the block starts where the host
// says. Without it (the internal clock, or a host that gives only samples)
// beats are counted from the tempo, piece by piece: a tempo change starts a
// new piece at the exact position the last one reached, so the phase is
// kept and nothing accumulates rounding from block to block.
//
// The hit window of a block is (windowStart, end]. While time runs on, a
// block's window starts exactly where the last one ended, so no hit is
// played twice or lost between blocks; after a start or a jump of the
// host's position the window starts at the block's own start.
#include <cstdint>

namespace bz::audio {

class BeatClock {
  public:
    struct Input {
        double beatsPerSample = 0.0; // tempo in use / 60 / rate, > 0
        int frames = 0;
        bool hostPlaying = false;
        double hostSamples = 0.0; // the host's sample position
        bool hasPpq = false;      // the host gives its quarter-note position
        double ppq = 0.0;
    };

    struct Span {
        double start = 0.0;       // beats at the block's first sample
        double end = 0.0;         // beats at the next block's first sample
        double windowStart = 0.0; // hits lie in (windowStart, end]
        bool fresh = false;       // a start or a jump: hits at `start` play too
    };

    // The next block's time; `internalSamples` counts the samples since the
    // rhythm started on the internal clock.
    Span advance(const Input& in, std::int64_t internalSamples);

    // Time stopped: the next block is a fresh start.
    void reset() { started = false; }

  private:
    enum class Source { kInternal, kHostSamples, kHostPpq };

    // Fills start, windowStart and fresh from the host's quarter notes and
    // returns the end.
    double advanceHostPpq(const Input& in, bool continuing, Span& span);

    bool started = false;
    Source source = Source::kInternal;
    double lastEnd = 0.0;
    // The current piece of counted time: `baseBeats` at sample `baseSample`.
    double baseBeats = 0.0;
    double baseSample = 0.0;
    double basePerSample = 0.0;
    double lastEndSample = 0.0;
    // How far the host's quarter notes lay from the counted ones, summed.
    double residualSum = 0.0;
    double residualCount = 1.0;
};

} // namespace bz::audio
