/*
 * Keeps a fixed array of Voice records on three kinds of list. A singly linked free list reuses
 * next. A doubly linked voice list keeps append order. A doubly linked list per note uses
 * noteHeads and noteTails. A record is taken with acquire, given its note, then linked with
 * append, and later unlinked and freed with release. listed and stolen are kept in step, so
 * sounding() is listed minus stolen.
 */
#include "engine/VoicePool.h"

#include <algorithm>

namespace bz::audio {

VoicePool::VoicePool(std::int32_t limit, std::int32_t stealRoom)
    : voiceLimit(std::max(limit, 1)), total(voiceLimit + std::max(stealRoom, 0)) {
    records.reset(new Voice[static_cast<std::size_t>(total)]);
    // Linking backwards leaves records[0] at the head, so records are handed out in index order.
    for (std::int32_t i = total - 1; i >= 0; --i) {
        records[i].next = freeList;
        freeList = &records[i];
    }
}

Voice* VoicePool::acquire() {
    Voice* voice = freeList;
    if (voice == nullptr)
        return nullptr;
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

    // The note indexes both arrays, so it must be set before append and stay unchanged until
    // release.
    const std::int32_t note = voice->note;
    voice->notePrev = noteTails[note];
    voice->noteNext = nullptr;
    if (noteTails[note] != nullptr)
        noteTails[note]->noteNext = voice;
    else
        noteHeads[note] = voice;
    noteTails[note] = voice;
    ++listed;
}

void VoicePool::markStolen(Voice* voice) {
    if (!voice->stolen) {
        voice->stolen = true;
        ++stolen;
    }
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

    const std::int32_t note = voice->note;
    if (voice->notePrev != nullptr)
        voice->notePrev->noteNext = voice->noteNext;
    else
        noteHeads[note] = voice->noteNext;
    if (voice->noteNext != nullptr)
        voice->noteNext->notePrev = voice->notePrev;
    else
        noteTails[note] = voice->notePrev;

    --listed;
    if (voice->stolen)
        --stolen;
    // next is not cleared because it is reused for the free list on the following line.
    voice->prev = voice->notePrev = voice->noteNext = nullptr;
    voice->next = freeList;
    freeList = voice;
}

void VoicePool::releaseAll() {
    while (head != nullptr)
        release(head);
}

} // namespace bz::audio
