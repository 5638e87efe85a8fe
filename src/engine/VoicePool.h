#pragma once
// Storage for voice records, the voice list in order of creation, and one
// list per note.
//
// Every record is allocated up front: the pool never grows. It holds
// `limit` voices that sound plus `stealRoom` voices that fade out after
// being stolen to make room, so a stolen voice can fade briefly instead of
// stopping with a click.
#include "engine/Voice.h"

#include <array>
#include <cstdint>
#include <memory>

namespace bz::audio {

class VoicePool {
  public:
    static constexpr std::int32_t kNoteCount = 200;

    // Room for `limit` sounding voices plus `stealRoom` fading stolen ones.
    // Any thread.
    explicit VoicePool(std::int32_t limit = 256, std::int32_t stealRoom = 64);

    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    // A cleared record, not yet listed; nullptr when every record is in use.
    // Audio thread.
    Voice* acquire();
    // Lists a record from `acquire` at the end of the voice list and of the
    // list of its note (`note` must be 0..kNoteCount-1). Audio thread.
    void append(Voice* voice);
    // Unlinks a listed record and returns it to the free list. Audio thread.
    void release(Voice* voice);
    // Releases every listed record. Audio thread.
    void releaseAll();
    // Marks a listed voice as stolen: it no longer counts against the limit.
    // Audio thread.
    void markStolen(Voice* voice);

    Voice* first() const { return head; } // audio thread
    // The first voice of `note` (0..kNoteCount-1), following `noteNext`.
    // Audio thread.
    Voice* firstOfNote(std::int32_t note) const { return noteHeads[note]; }
    std::int32_t size() const { return listed; }              // audio thread
    std::int32_t sounding() const { return listed - stolen; } // not stolen; audio thread
    std::int32_t limit() const { return voiceLimit; }         // any thread
    std::int32_t capacity() const { return total; }           // any thread

  private:
    std::unique_ptr<Voice[]> records;
    std::array<Voice*, kNoteCount> noteHeads{};
    std::array<Voice*, kNoteCount> noteTails{};
    Voice* freeList = nullptr;
    Voice* head = nullptr;
    Voice* tail = nullptr;
    std::int32_t listed = 0;
    std::int32_t stolen = 0;
    std::int32_t voiceLimit = 0;
    std::int32_t total = 0;
};

} // namespace bz::audio
