#include "engine/VoicePool.h"

namespace bz::audio {

VoicePool::VoicePool(std::int32_t initialVoices) {
    // Room for the chunk list to grow without reallocating on the audio thread
    // for a long time.
    chunks.reserve(256);
    do
        addChunk(kChunkVoices);
    while (total < initialVoices);
}

VoicePool::~VoicePool() = default;

void VoicePool::addChunk(std::int32_t voices) {
    std::unique_ptr<Voice[]> chunk(new Voice[static_cast<std::size_t>(voices)]);
    for (std::int32_t i = 0; i < voices; ++i) {
        chunk[i].next = freeList;
        freeList = &chunk[i];
    }
    chunks.push_back(std::move(chunk));
    total += voices;
}

Voice* VoicePool::acquire() {
    if (freeList == nullptr) {
        addChunk(kChunkVoices);
        ++grown;
    }
    Voice* voice = freeList;
    freeList = voice->next;
    *voice = Voice();
    return voice;
}

void VoicePool::append(Voice* voice) {
    voice->prev = tail;
    voice->next = nullptr;
    if (tail != nullptr)
        tail->next = voice;
    else
        head = voice;
    tail = voice;
    ++listed;
}

void VoicePool::release(Voice* voice) {
    if (voice->prev != nullptr)
        voice->prev->next = voice->next;
    else
        head = voice->next;
    if (voice->next != nullptr)
        voice->next->prev = voice->prev;
    else
        tail = voice->prev;
    --listed;
    voice->prev = nullptr;
    voice->next = freeList;
    freeList = voice;
}

void VoicePool::releaseAll() {
    while (head != nullptr)
        release(head);
}

} // namespace bz::audio
