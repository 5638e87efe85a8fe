#include "engine/PatternPlayer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioData.h"
#include "audio/ParamIndex.h"

namespace bz::audio {

namespace {

constexpr std::uint32_t kFillBit = 1u << 16;
constexpr int kMaxRhythms = 1 << 15;
constexpr int kMaxPatterns = 1 << 16;

std::uint32_t encode(int rhythm, bool fill, int pattern) {
    return (static_cast<std::uint32_t>(rhythm) << 17) | (fill ? kFillBit : 0u) |
           static_cast<std::uint32_t>(pattern);
}

int clampIndex(int index, std::size_t size) {
    return std::clamp(index, 0, static_cast<int>(size) - 1);
}

// A quarter-note value, half a sample wide: a reaches b.
struct Reach {
    double epsilon;
    bool operator()(double a, double b) const { return std::fabs(a - b) < epsilon || a > b; }
};

// fmod into [0, length).
double wrapPhase(double position, double length) {
    double phase = std::fmod(position, length);
    if (phase < 0.0)
        phase += length;
    return phase;
}

} // namespace

PatternPlayer::PatternPlayer(Host& host, AudioData& params, const std::vector<Rhythm>& rhythms,
                             RandomSource* random)
    : host(host), params(params), rhythms(rhythms), humanizer(random) {
    if (!rhythms.empty() && !rhythms.front().variations.patterns.empty())
        selection.store(encode(0, false, 0), std::memory_order_relaxed);
    else if (!rhythms.empty())
        selection.store(encode(0, false, kMaxPatterns - 1), std::memory_order_relaxed);
}

int PatternPlayer::clampedRhythm() const {
    const std::size_t usable = std::min<std::size_t>(rhythms.size(), kMaxRhythms);
    return clampIndex(rhythmIndex.load(std::memory_order_relaxed), usable);
}

bool PatternPlayer::hasFills() const {
    return !rhythms.empty() && !rhythms[clampedRhythm()].fills.patterns.empty();
}

PatternPlayer::Current PatternPlayer::resolve() const {
    Current current;
    const std::uint32_t word = selection.load(std::memory_order_relaxed);
    if (word == kNoSelection)
        return current;
    const Rhythm& rhythm = rhythms[word >> 17];
    current.group = (word & kFillBit) ? &rhythm.fills : &rhythm.variations;
    const std::size_t pattern = word & (kFillBit - 1);
    if (pattern < current.group->patterns.size())
        current.pattern = &current.group->patterns[pattern];
    return current;
}

bool PatternPlayer::getPlaying(Playing& out) const {
    const std::uint32_t word = selection.load(std::memory_order_relaxed);
    if (word == kNoSelection)
        return false;
    out.rhythm = static_cast<int>(word >> 17);
    out.fill = (word & kFillBit) != 0;
    out.pattern = static_cast<int>(word & (kFillBit - 1));
    return true;
}

const Pattern* PatternPlayer::getCurrentPattern() const {
    return resolve().pattern;
}

const PatternGroup* PatternPlayer::getCurrentGroup() const {
    return resolve().group;
}

bool PatternPlayer::selectPattern(bool variation) {
    if (rhythms.empty())
        return false;
    if (!variation && !hasFills())
        return false;
    if (fillPlaying.exchange(false, std::memory_order_relaxed))
        host.onFillEnded();
    const int rhythm = clampedRhythm();
    const PatternGroup& group = variation ? rhythms[rhythm].variations : rhythms[rhythm].fills;
    if (!variation)
        fillPlaying.store(true, std::memory_order_relaxed);
    // An empty variation group keeps its time signature and plays nothing.
    const std::size_t count = std::min<std::size_t>(group.patterns.size(), kMaxPatterns - 1);
    const int pattern = count == 0
                            ? kMaxPatterns - 1
                            : clampIndex(params.getInt(variation ? kSubRhythm : kSubAttack), count);
    selection.store(encode(rhythm, !variation, pattern), std::memory_order_relaxed);
    return true;
}

void PatternPlayer::parameterChanged(int index) {
    if (index != kRhythm && index != kSubRhythm)
        return;
    if (index == kRhythm)
        setRhythmIndex(params.getInt(kRhythm));
    if (!host.isRunning())
        selectPattern(true);
}

double PatternPlayer::barLengthOf(const PatternGroup* group) {
    if (group == nullptr)
        return 4.0;
    const double bar = group->numerator / (group->denominator * 0.25);
    // A time signature of 0 beats would leave every position undefined.
    return (bar > 0.0 && std::isfinite(bar)) ? bar : 4.0;
}

double PatternPlayer::patternLengthOf(const Current& current, double barLength) {
    // A pattern whose notes all lie at its start has length 0; it repeats
    // every bar.
    if (current.pattern == nullptr || !(current.pattern->length > 0.0) ||
        !std::isfinite(current.pattern->length))
        return barLength;
    return current.pattern->length;
}

void PatternPlayer::alignToHostBars(const MusicalPosition& position, double barLength,
                                    double epsilon) {
    // The host's bar lines lead when its meter is the rhythm's (or unknown).
    if (!position.hasPpq || !position.hasBarStart || !std::isfinite(position.barStart))
        return;
    if (position.hasSignature && std::fabs(position.barLength - barLength) > 1e-9)
        return;
    double shift = wrapPhase(position.barStart - origin, barLength);
    if (shift > barLength * 0.5)
        shift -= barLength;
    // A difference of less than a 64th note is the host's rounding of its
    // bar start, not a new grid: following it would make the hits jitter.
    if (std::fabs(shift) > std::max(epsilon, 1.0 / 64.0))
        origin += shift;
}

void PatternPlayer::playHits(const Current& current, double patternOrigin, double from, double to,
                             bool fromIncluded, const BlockGrid& grid) {
    if (current.pattern == nullptr || !(to > from))
        return;
    const double length = patternLengthOf(current, barLengthOf(current.group));
    const float humanize = params.getValue(kHumanize);
    const bool sideStick = params.getInt(kSnareSideStick) == 1;
    const float rate = host.sampleRate();
    // Whether a hit at t lies after the window's start.
    auto after = [&](double t) { return fromIncluded ? t >= from - grid.epsilon : t > from; };
    for (const Event& event : current.pattern->events) {
        // The event's first repetition in the window: origin + beat + k * length
        // for the smallest whole k after `from`. The same k always gives the
        // same t, so a hit on a block boundary falls into exactly one block.
        const double base = patternOrigin + event.beat;
        double k = std::floor((from - base) / length);
        if (!std::isfinite(k))
            continue;
        if (!after(base + k * length))
            k += 1.0;
        else if (after(base + (k - 1.0) * length))
            k -= 1.0;
        const double t = base + k * length;
        if (!after(t) || t > to)
            continue;
        const double samples = std::clamp((t - grid.start) * grid.samplesPerBeat, 0.0,
                                          static_cast<double>(grid.frames));
        int offset = static_cast<int>(std::llround(samples));
        const int shift = humanizer.offset(humanize, rate);
        if (shift >= 0 || -shift < offset)
            offset += shift;
        const int note = (sideStick && event.note == 38) ? 37 : event.note;
        host.noteOn(0, note, event.velocity, offset);
    }
}

void PatternPlayer::playPattern(int frames) {
    if (!host.isRunning()) {
        counter = 0;
        clock.reset();
        wasHostPlaying = host.isHostPlaying();
        beatPosition.store(-1.0, std::memory_order_relaxed);
        return;
    }
    if (frames <= 0)
        return;

    const bool hostPlaying = host.isHostPlaying();
    // The host starting its transport restarts the rhythm at its position.
    if (hostPlaying && !wasHostPlaying) {
        counter = 0;
        clock.reset();
    }
    wasHostPlaying = hostPlaying;
    bool skipFirstBlock = hostPlaying && counter == 0;

    const float rate = host.sampleRate();
    const double bpm = host.tempoInUse();
    if (!(rate > 0.0f) || !std::isfinite(rate) || !(bpm > 0.0) || !std::isfinite(bpm)) {
        counter += frames; // no musical time: nothing to place
        return;
    }

    const double beatsPerSecond = bpm / 60.0;
    const MusicalPosition musical = hostPlaying ? host.hostMusicalPosition() : MusicalPosition{};
    BeatClock::Input input;
    input.beatsPerSample = beatsPerSecond / rate;
    input.frames = frames;
    input.hostPlaying = hostPlaying;
    input.hostSamples = hostPlaying ? host.hostSamplePosition() : 0.0;
    input.hasPpq = musical.hasPpq && std::isfinite(musical.ppq);
    input.ppq = musical.ppq;
    const BeatClock::Span span = clock.advance(input, counter);

    Current current = resolve();
    const double barLength = barLengthOf(current.group);
    const BlockGrid grid{span.start, 60.0 * rate / bpm, input.beatsPerSample * 0.5, frames};
    const Reach reaches{grid.epsilon};
    const double fillDeadline = barLength - 0.25 * beatsPerSecond;

    if (span.fresh) {
        // A start or a jump: bars count from the host's origin, or from its
        // bar start when the host's meter is not the rhythm's.
        origin = 0.0;
        if (input.hasPpq && musical.hasBarStart && musical.hasSignature &&
            std::fabs(musical.barLength - barLength) > 1e-9 && std::isfinite(musical.barStart))
            origin = musical.barStart;
    }
    if (input.hasPpq)
        alignToHostBars(musical, barLength, grid.epsilon);
    // For the editor's bar/beat display: beats since the first bar line.
    beatPosition.store(std::max(0.0, span.start - origin), std::memory_order_relaxed);
    barBeats.store(barLength, std::memory_order_relaxed);

    const int requestedRhythm = params.getInt(kRhythm);
    const int requestedSubRhythm = params.getInt(kSubRhythm);

    // A whole beat within the block, or a block starting on one.
    const double fromOrigin = span.start - origin;
    if (reaches(fromOrigin, std::ceil(fromOrigin) - (span.end - span.start)))
        skipFirstBlock = false;

    // The first bar line after the window's start: origin + k * bar length
    // for the smallest such whole k, computed the same way in every block.
    double bar = std::floor((span.windowStart - origin) / barLength) + 1.0;
    if (origin + bar * barLength <= span.windowStart)
        bar += 1.0;
    else if (origin + (bar - 1.0) * barLength > span.windowStart)
        bar -= 1.0;
    const double barLine = origin + bar * barLength;
    const bool holdsBarEnd = barLine <= span.end;
    const double inBar = wrapPhase(span.start - origin, barLength);

    // What played before a switch in this block, and where it switched.
    const Current before = current;
    const double beforeOrigin = origin;
    double switchAt = span.windowStart;
    auto switched = [&](double at, bool atBarLine) {
        current = resolve();
        switchAt = at;
        // A rhythm in another meter starts its own bar 1 at the bar line.
        const double newBar = barLengthOf(current.group);
        if (atBarLine && std::fabs(newBar - barLength) > 1e-9) {
            origin = at;
            if (input.hasPpq)
                alignToHostBars(musical, newBar, grid.epsilon);
        }
    };

    // Rhythm and variation changes wait for the block that holds a bar end.
    if (holdsBarEnd && (requestedRhythm != appliedRhythm ||
                        requestedSubRhythm != appliedSubRhythm || returnToRhythm)) {
        appliedRhythm = requestedRhythm;
        appliedSubRhythm = requestedSubRhythm;
        returnToRhythm = false;
        selectPattern(true);
        switched(barLine, true);
    }

    if (params.getInt(kFill) == 1 || fillDeferred) {
        params.setValue(kFill, 0.0f);
        if (holdsBarEnd) {
            // The fill is the bar that starts at this bar line.
            fillDeferred = false;
            if (selectPattern(false)) {
                returnToRhythm = true;
                switched(barLine, true);
            }
        } else if (reaches(inBar, fillDeadline) && inBar < barLength && !fillDeferred) {
            fillDeferred = true; // too late in this bar: the next bar is the fill
        } else if (!fillDeferred) {
            if (selectPattern(false)) {
                returnToRhythm = true;
                switched(span.windowStart, false);
            }
        }
    }

    if (!skipFirstBlock) {
        const bool same = before.pattern == current.pattern && beforeOrigin == origin;
        if (switchAt > span.windowStart && !same) {
            // The old pattern up to the bar line, the new one from it.
            const double split = switchAt - grid.epsilon;
            playHits(before, beforeOrigin, span.windowStart, split, span.fresh, grid);
            playHits(current, origin, split, span.end, false, grid);
        } else {
            playHits(current, origin, span.windowStart, span.end, span.fresh, grid);
        }
    }

    counter += frames;
}

} // namespace bz::audio
