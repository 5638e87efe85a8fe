#include "engine/VoicePlayer.h"

#include "engine/VoiceMix.h"

#include <algorithm>
#include <cmath>

namespace bz::audio {

namespace {

constexpr float kFullScale = 8388607.0f;
constexpr float kVelocityScale = 0.007874016f;
// Room for the channels of one hit; the kit may return more (the vector then
// grows once).
constexpr std::size_t kHitChannelRoom = 64;
// Records beyond the limit, for stolen voices while they fade out.
constexpr std::int32_t kStealRoomDivisor = 4;

} // namespace

VoicePlayer::VoicePlayer(KitLookup& kit, const Mixer& mixer, std::int32_t voiceLimit)
    : kit(kit), mixer(mixer),
      pool(voiceLimit, std::max<std::int32_t>(voiceLimit / kStealRoomDivisor, 1)),
      steps(FadeSteps::forRate(44100.0f)) {
    hitChannels.reserve(kHitChannelRoom);
    candidates.reserve(static_cast<std::size_t>(pool.capacity()));
}

void VoicePlayer::setSampleRate(float rate) {
    steps = FadeSteps::forRate(rate);
}

bool VoicePlayer::hasNote(std::int32_t note) const {
    return note >= 0 && note < VoicePool::kNoteCount && pool.firstOfNote(note) != nullptr;
}

void VoicePlayer::noteOn(std::int32_t channel, std::int32_t note, std::int32_t velocity,
                         std::int32_t offset) {
    // The kit has key slots 0..199 only.
    if (note < 0 || note >= VoicePool::kNoteCount)
        return;
    offset = std::max(offset, 0);
    if (note == 42 || note == 44)
        choke(channel, kOpenHiHat, offset);
    if (hasNote(note))
        choke(channel, note, offset);

    const std::uint32_t type = kit.instrumentOf(note);
    if (type > 8)
        return;
    const auto instrument = static_cast<std::int32_t>(type);
    if (!Mixer::isInstrument(instrument) || !mixer.isAudible(instrument))
        return;
    velocity = std::min(velocity, mixer.velocityLimit(instrument));

    std::int32_t upperBound = -1;
    kit.channelsOf(note, velocity, hitChannels, upperBound);
    // No matching velocity range (or a range ending at 0): nothing to play.
    if (hitChannels.empty() || upperBound <= 0 || velocity < 0)
        return;
    const std::int32_t level = (velocity * 127) / upperBound;

    Voice* hitFirst = nullptr;
    for (const SampleView& sample : hitChannels) {
        if (sample.data == nullptr || sample.frames <= 0)
            continue;
        Voice* voice = takeVoice(offset, hitFirst);
        if (hitFirst == nullptr)
            hitFirst = voice;
        voice->note = note;
        voice->active = true;
        voice->held = true;
        voice->velocity = level;
        voice->startDelay = offset;
        voice->framesRemaining = sample.frames;
        voice->length = sample.frames;
        voice->readPosition = 0;
        voice->instrument = instrument;
        voice->gainStep = 0.0f;
        voice->data = sample.data;
        voice->tailPeaks = sample.tailPeaks;
        voice->reverb = sample.reverb;
        voice->gain = mixer.voiceGain(instrument, sample.reverb);
        pool.append(voice);
    }
}

float VoicePlayer::loudness(const Voice& v) {
    float peak = kFullScale;
    if (v.tailPeaks != nullptr)
        peak = static_cast<float>(
            v.tailPeaks[(v.length - v.framesRemaining) >> SampleView::kTailChunkShift]);
    return peak * static_cast<float>(v.velocity) * v.gain;
}

Voice* VoicePlayer::quietest(bool stolen, const Voice* end) const {
    Voice* best = nullptr;
    float bestLevel = 0.0f;
    for (Voice* v = pool.first(); v != end; v = v->next) {
        if (v->stolen != stolen)
            continue;
        const float level = loudness(*v);
        if (best == nullptr || level < bestLevel) {
            best = v;
            bestLevel = level;
        }
    }
    return best;
}

void VoicePlayer::steal(Voice* victim, std::int32_t offset) {
    // A voice not yet heard, or silent, goes at once; others fade out from
    // the new hit's offset on.
    const bool unheard = victim->framesRemaining == victim->length && victim->startDelay >= offset;
    if (unheard || loudness(*victim) <= 0.0f) {
        pool.release(victim);
        return;
    }
    pool.markStolen(victim);
    victim->active = false;
    victim->held = false;
    if (!victim->fading() || victim->fadeDelay > offset)
        victim->fadeDelay = offset;
    victim->gainStep = std::max(victim->gainStep, steps.steal);
}

void VoicePlayer::stealQuietest(std::int32_t offset, const Voice* hitFirst) {
    // The voices of the hit being started are not stolen (unless the limit
    // is smaller than the hit).
    for (const Voice* end : {hitFirst, static_cast<const Voice*>(nullptr)}) {
        candidates.clear();
        for (Voice* v = pool.first(); v != end; v = v->next)
            if (!v->stolen)
                candidates.push_back({loudness(*v), v});
        if (!candidates.empty())
            break;
    }
    if (candidates.empty())
        return;
    // A few at once, so that a burst of hits does not scan the voices for
    // every one of them.
    const auto n = std::min<std::size_t>(candidates.size(), kStealBatch);
    std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n - 1),
                     candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < n; ++i)
        steal(candidates[i].second, offset);
}

Voice* VoicePlayer::takeVoice(std::int32_t offset, const Voice* hitFirst) {
    if (pool.sounding() >= pool.limit())
        stealQuietest(offset, hitFirst);
    Voice* voice = pool.acquire();
    if (voice == nullptr) {
        // Every stolen voice is still fading: the quietest of them stops now.
        pool.release(quietest(true, nullptr));
        voice = pool.acquire();
    }
    return voice;
}

void VoicePlayer::choke(std::int32_t channel, std::int32_t note, std::int32_t offset) {
    if (note < 0 || note >= VoicePool::kNoteCount)
        return;
    if (channel == -1) {
        while (Voice* v = pool.firstOfNote(note))
            pool.release(v);
        return;
    }
    offset = std::max(offset, 0);
    for (Voice* v = pool.firstOfNote(note); v != nullptr; v = v->noteNext) {
        if (!v->active)
            continue;
        if (sustainDown) {
            v->held = false;
            continue;
        }
        v->gainStep = note == kOpenHiHat ? steps.hiHatChoke : steps.release;
        v->fadeDelay = offset;
        v->active = false;
        v->held = false;
    }
}

void VoicePlayer::fadeOut(const bz::KeySet& notes, std::int32_t frames) {
    // A step before every sample: a gain of 1 (or less) reaches 0 within
    // `frames` samples.
    const float step = 1.0001f / static_cast<float>(std::max<std::int32_t>(frames - 1, 1));
    for (Voice* v = pool.first(); v != nullptr;) {
        Voice* next = v->next;
        if (notes.has(v->note)) {
            if (v->startDelay > 0 || v->framesRemaining == v->length) {
                // Not heard yet: no fade needed.
                pool.release(v);
            } else {
                v->gainStep = std::max(v->gainStep, std::max(v->gain, 1.0f) * step);
                v->fadeDelay = 0;
                v->active = false;
                v->held = false;
            }
        }
        v = next;
    }
}

bool VoicePlayer::hasNoteIn(const bz::KeySet& notes) const {
    for (const Voice* v = pool.first(); v != nullptr; v = v->next)
        if (notes.has(v->note))
            return true;
    return false;
}

void VoicePlayer::setSustain(bool down) {
    const bool lifted = sustainDown && !down;
    sustainDown = down;
    if (!lifted)
        return;
    for (Voice* v = pool.first(); v != nullptr; v = v->next) {
        if (v->active && !v->held) {
            v->active = false;
            v->gainStep = steps.heldRelease;
            v->fadeDelay = 0;
        }
    }
}

std::uint32_t VoicePlayer::render(double* const* work, std::int32_t frames,
                                  std::uint32_t clearedPairs) {
    if (frames <= 0 || pool.first() == nullptr)
        return clearedPairs;
    // The strips, read once for the block.
    Strips strips;
    strips.master = mixer.masterGain();
    for (std::int32_t i = 1; i <= kInstruments; ++i) {
        strips.pair[i] = mixer.outputPair(i);
        strips.direct[i] = mixer.voiceGain(i, false);
        strips.reverb[i] = mixer.voiceGain(i, true);
    }
    for (Voice* v = pool.first(); v != nullptr; v = v->next)
        renderVoice(*v, work, frames, strips, clearedPairs);
    for (Voice* v = pool.first(); v != nullptr;) {
        Voice* next = v->next;
        if (v->framesRemaining <= 0)
            pool.release(v);
        v = next;
    }
    return clearedPairs;
}

void VoicePlayer::renderVoice(Voice& v, double* const* work, std::int32_t frames,
                              const Strips& strips, std::uint32_t& cleared) {
    const std::int32_t fadeAt = v.fadeDelay;
    v.fadeDelay = std::max(0, v.fadeDelay - frames);
    std::int32_t start = 0;
    if (v.startDelay > 0) {
        if (v.startDelay >= frames) {
            v.startDelay -= frames;
            return;
        }
        start = v.startDelay;
        v.startDelay = 0;
    }
    const std::int32_t count = std::min(frames - start, v.framesRemaining);
    v.readPosition = v.length - v.framesRemaining;

    const std::int32_t pair = strips.pair[v.instrument];
    // Voices that are not fading follow the strip's gain.
    if (!v.fading())
        v.gain = v.reverb ? strips.reverb[v.instrument] : strips.direct[v.instrument];
    // A voice at gain 0 (its strip's volume at 0, or its fade done) ends.
    if (count > 0 && !(v.gain > 0.0f)) {
        v.gain = 0.0f;
        v.framesRemaining = 0;
        return;
    }

    // Frames at the present gain, then frames of the fade.
    const std::int32_t steady = v.fading() ? std::clamp(fadeAt - start, 0, count) : count;
    const float scale =
        static_cast<float>(v.velocity) * kVelocityScale * strips.master / kFullScale;
    const bool routed = pair >= 0 && pair < kPairCount;
    double* outLeft = nullptr;
    double* outRight = nullptr;
    if (routed && scale > 0.0f) {
        const std::uint32_t bit = 1u << pair;
        outLeft = work[2 * pair] + start;
        outRight = work[2 * pair + 1] + start;
        if ((cleared & bit) == 0) {
            std::fill_n(work[2 * pair], frames, 0.0);
            std::fill_n(work[2 * pair + 1], frames, 0.0);
            cleared |= bit;
        }
    }
    const std::uint8_t* left = v.data + 3 * static_cast<std::int64_t>(v.readPosition);
    const std::uint8_t* right = v.data + 3 * (static_cast<std::int64_t>(v.length) + v.readPosition);
    if (outLeft != nullptr)
        mixConstant(left, right, outLeft, outRight, steady, scale * v.gain);

    // The fade steps the gain down frame by frame in single precision, as
    // it always has, and ends the voice once the gain is no longer above 0.
    if (steady < count) {
        constexpr std::int32_t kChunk = 256;
        float gains[kChunk];
        float g = v.gain;
        for (std::int32_t done = steady; done < count;) {
            const std::int32_t n = std::min(kChunk, count - done);
            std::int32_t m = 0;
            for (; m < n && g > 0.0f; ++m) {
                g -= v.gainStep;
                gains[m] = g;
            }
            if (outLeft != nullptr && m > 0)
                mixFading(left + 3 * done, right + 3 * done, outLeft + done, outRight + done, m,
                          scale, gains);
            done += m;
            if (m < n) {
                v.gain = 0.0f;
                v.framesRemaining = 0;
                return;
            }
        }
        v.gain = g;
    }
    v.framesRemaining -= count;

    // Nothing left that can be heard: the loudest rest of the sample at the
    // highest gain this voice may still get (strip gains are at most 1).
    if (v.framesRemaining > 0 && v.tailPeaks != nullptr) {
        const std::int32_t position = v.length - v.framesRemaining;
        const float bound =
            static_cast<float>(v.tailPeaks[position >> SampleView::kTailChunkShift]) / kFullScale *
            static_cast<float>(v.velocity) * kVelocityScale * (v.fading() ? v.gain : 1.0f);
        if (bound < kAudibleLevel)
            v.framesRemaining = 0;
    }
}

} // namespace bz::audio
