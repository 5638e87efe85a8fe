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

// A sample offset from a beat distance; distances here span about a block.
int toSamples(double samples) {
    if (!(std::fabs(samples) < 1.0e9))
        return 0;
    return static_cast<int>(samples);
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

void PatternPlayer::playPattern(int frames) {
    if (!host.isRunning()) {
        counter = 0;
        beatPosition.store(-1.0, std::memory_order_relaxed);
        return;
    }
    if (frames <= 0)
        return;

    const bool hostPlaying = host.isHostPlaying();
    bool skipFirstBlock = hostPlaying && counter == 0;

    const float rate = host.sampleRate();
    const double bpm = host.tempoInUse();
    if (!(rate > 0.0f) || !std::isfinite(rate) || !(bpm > 0.0) || !std::isfinite(bpm)) {
        counter += frames; // no musical time: nothing to place
        return;
    }

    // Positions in beats of this block's first sample and of the next
    // block's. The next block computes its start with the same expression,
    // so the windows (start, end] of consecutive blocks meet exactly: no hit
    // is played twice or lost at a block boundary, however coarse the
    // single-precision clock has become.
    const double beatsPerSecond = bpm / 60.0;
    auto positionAt = [&](std::int64_t count, double hostSamples) {
        return hostPlaying ? (hostSamples / rate) * beatsPerSecond
                           : static_cast<double>(static_cast<float>(count) / rate) * beatsPerSecond;
    };
    const double hostSamples = hostPlaying ? host.hostSamplePosition() : 0.0;
    const double position = positionAt(counter, hostSamples);
    const double endPosition = positionAt(counter + frames, hostSamples + frames);
    const double span = endPosition - position;

    Current current = resolve();
    const double barLength = barLengthOf(current.group);
    beatPosition.store(position, std::memory_order_relaxed);
    barBeats.store(barLength, std::memory_order_relaxed);
    const double blockLength =
        static_cast<double>(static_cast<float>(frames) / rate) * beatsPerSecond;
    const double samplesPerBeat = static_cast<double>(rate * 60.0f) / bpm;
    const Reach reaches{(beatsPerSecond / rate) * 0.5};
    const double fillDeadline = barLength - 0.25 * beatsPerSecond;
    double patternLength = patternLengthOf(current, barLength);
    double phase = wrapPhase(position, patternLength);
    double endPhase = wrapPhase(endPosition, patternLength);

    auto reselect = [&] {
        current = resolve();
        patternLength = patternLengthOf(current, barLength);
        phase = wrapPhase(position, patternLength);
        endPhase = wrapPhase(endPosition, patternLength);
    };

    const int requestedRhythm = params.getInt(kRhythm);
    const int requestedSubRhythm = params.getInt(kSubRhythm);

    // A whole beat within the block, or a block starting on one.
    if (reaches(phase, std::ceil(phase) - blockLength))
        skipFirstBlock = false;

    // The block holds a bar end when one lies in (start, end].
    const double inBar = wrapPhase(position, barLength);
    const bool holdsBarEnd = span >= barLength || wrapPhase(endPosition, barLength) < inBar;

    // Rhythm and variation changes wait for the block that holds a bar end.
    if (holdsBarEnd && (requestedRhythm != appliedRhythm ||
                        requestedSubRhythm != appliedSubRhythm || returnToRhythm)) {
        appliedRhythm = requestedRhythm;
        appliedSubRhythm = requestedSubRhythm;
        returnToRhythm = false;
        selectPattern(true);
        reselect();
    }

    if (params.getInt(kFill) == 1 || fillDeferred) {
        params.setValue(kFill, 0.0f);
        if (reaches(inBar, fillDeadline) && inBar < barLength && !fillDeferred) {
            fillDeferred = true; // too late in this bar: the next bar is the fill
        } else if (holdsBarEnd) {
            fillDeferred = false;
            if (selectPattern(false)) {
                returnToRhythm = true;
                reselect();
            }
        } else if (!fillDeferred) {
            if (selectPattern(false)) {
                returnToRhythm = true;
                reselect();
            }
        }
    }

    if (!skipFirstBlock && current.pattern != nullptr && span > 0.0) {
        const float humanize = params.getValue(kHumanize);
        const bool sideStick = params.getInt(kSnareSideStick) == 1;
        // Each event is tested once per block, so a pattern shorter than the
        // block plays each event at most once.
        const bool wholePattern = span >= patternLength;
        const bool wraps = endPhase < phase;
        for (const Event& event : current.pattern->events) {
            const double t = event.beat;
            double distance; // beats from the block's start
            if (counter == 0 && std::fabs(t - phase) < reaches.epsilon) {
                distance = std::max(0.0, t - phase); // on the very first block's start
            } else if (t > phase && (wholePattern || wraps || t <= endPhase)) {
                distance = t - phase;
            } else if ((wholePattern || wraps) && t <= phase && (wholePattern || t <= endPhase)) {
                distance = t + patternLength - phase;
            } else {
                continue;
            }
            int offset = toSamples(distance * samplesPerBeat);
            const int shift = humanizer.offset(humanize, rate);
            if (shift >= 0 || -shift < offset)
                offset += shift;
            const int note = (sideStick && event.note == 38) ? 37 : event.note;
            host.noteOn(0, note, event.velocity, offset);
        }
    }

    counter += frames;
}

} // namespace bz::audio
