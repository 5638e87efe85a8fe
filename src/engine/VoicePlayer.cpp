#include "engine/VoicePlayer.h"

#include <algorithm>

namespace bz::audio {

namespace {

constexpr std::int32_t kKeyCount = 200;
constexpr float kFullScale = 8388607.0f;
constexpr float kVelocityScale = 0.007874016f;
// Room for the channels of one hit; the kit may return more (the vector then
// grows once).
constexpr std::size_t kHitChannelRoom = 64;

} // namespace

VoicePlayer::VoicePlayer(KitLookup& kit, const Mixer& mixer, std::int32_t initialVoices)
    : kit(kit), mixer(mixer), pool(initialVoices), steps(FadeSteps::forRate(44100.0f)) {
    hitChannels.reserve(kHitChannelRoom);
}

void VoicePlayer::setSampleRate(float rate) {
    steps = FadeSteps::forRate(rate);
}

bool VoicePlayer::hasNote(std::int32_t note) const {
    for (const Voice* v = pool.first(); v != nullptr; v = v->next)
        if (v->note == note)
            return true;
    return false;
}

void VoicePlayer::noteOn(std::int32_t channel, std::int32_t note, std::int32_t velocity,
                         std::int32_t offset) {
    // The kit has key slots 0..199 only.
    if (note < 0 || note >= kKeyCount)
        return;
    if (note == 42 || note == 44)
        choke(channel, kOpenHiHat);
    if (hasNote(note))
        choke(channel, note);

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

    for (const SampleView& sample : hitChannels) {
        if (sample.data == nullptr || sample.frames <= 0)
            continue;
        Voice* voice = pool.acquire();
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
        voice->reverb = sample.reverb;
        voice->gain = mixer.voiceGain(instrument, sample.reverb);
        pool.append(voice);
    }
}

void VoicePlayer::choke(std::int32_t channel, std::int32_t note) {
    if (channel == -1) {
        for (Voice* v = pool.first(); v != nullptr;) {
            Voice* next = v->next;
            if (v->note == note)
                pool.release(v);
            v = next;
        }
        return;
    }
    for (Voice* v = pool.first(); v != nullptr; v = v->next) {
        if (v->note != note || !v->active)
            continue;
        if (sustainDown) {
            v->held = false;
            continue;
        }
        v->gainStep = note == kOpenHiHat ? steps.hiHatChoke : steps.release;
        v->active = false;
        v->held = false;
    }
}

void VoicePlayer::fadeOut(const bz::KeySet& notes, std::int32_t frames) {
    // A step before every sample: a gain of 1 (or less) reaches 0 within
    // `frames` samples.
    const float step = 1.0001f / static_cast<float>(std::max<std::int32_t>(frames - 1, 1));
    for (Voice* v = pool.first(); v != nullptr; v = v->next) {
        if (!notes.has(v->note))
            continue;
        if (v->startDelay > 0 || v->framesRemaining == v->length) {
            // Not heard yet: no fade needed.
            v->framesRemaining = 0;
            continue;
        }
        v->gainStep = std::max(v->gainStep, std::max(v->gain, 1.0f) * step);
        v->active = false;
        v->held = false;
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
        }
    }
}

void VoicePlayer::render(double* const* work, std::int32_t frames) {
    if (frames <= 0)
        return;
    const float master = mixer.masterGain();
    for (Voice* v = pool.first(); v != nullptr; v = v->next)
        renderVoice(*v, work, frames, master);
    for (Voice* v = pool.first(); v != nullptr;) {
        Voice* next = v->next;
        if (v->framesRemaining <= 0)
            pool.release(v);
        v = next;
    }
}

void VoicePlayer::renderVoice(Voice& v, double* const* work, std::int32_t frames, float master) {
    std::int32_t start = 0;
    std::int32_t count = frames;
    if (v.startDelay > 0) {
        if (v.startDelay >= frames) {
            v.startDelay -= frames;
            return;
        }
        start = v.startDelay;
        count = frames - v.startDelay;
        v.startDelay = 0;
    }
    count = std::min(count, v.framesRemaining);
    v.readPosition = v.length - v.framesRemaining;
    v.framesRemaining -= count;

    const std::int32_t pair = mixer.outputPair(v.instrument);
    // Voices that are not fading follow the strip's gain.
    if (v.gainStep < steps.release)
        v.gain = mixer.voiceGain(v.instrument, v.reverb);

    const std::uint8_t* left = v.data + 3 * static_cast<std::int64_t>(v.readPosition);
    const std::uint8_t* right = v.data + 3 * (static_cast<std::int64_t>(v.length) + v.readPosition);
    const bool routed = pair >= 0 && 2 * pair + 1 < kChannelCount;
    double* outLeft = routed ? work[2 * pair] + start : nullptr;
    double* outRight = routed ? work[2 * pair + 1] + start : nullptr;
    const float scale = static_cast<float>(v.velocity) * kVelocityScale * master;

    float gain = v.gain;
    const float step = v.gainStep;
    for (std::int32_t j = 0; j < count; ++j) {
        if (gain <= 0.0f) {
            gain = 0.0f;
            v.framesRemaining = 0;
            break;
        }
        gain -= step;
        if (routed) {
            const float l = static_cast<float>(readInt24(left, j)) / kFullScale * scale * gain;
            const float r = static_cast<float>(readInt24(right, j)) / kFullScale * scale * gain;
            outLeft[j] += static_cast<double>(l);
            outRight[j] += static_cast<double>(r);
        }
    }
    v.gain = gain;
}

} // namespace bz::audio
