#pragma once
// Storage for voice records and the voice list, in order of creation.
//
// Records come from chunks allocated up front; released records go back to a
// free list. There is no voice limit: when every record is in use, `acquire`
// adds one more chunk. Chunks are kept until the pool is destroyed, so the
// pool only allocates when playing gets denser than ever before.
#include "engine/Voice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bz::audio {

class VoicePool {
  public:
    static constexpr std::int32_t kChunkVoices = 512;

    // Room for at least `initialVoices` records. Any thread.
    explicit VoicePool(std::int32_t initialVoices = 2048);
    ~VoicePool();

    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    // A cleared record, not yet in the list. Grows by one chunk when the free
    // list is empty (the only allocation of the pool). Audio thread.
    Voice* acquire();
    // Appends a record from `acquire` to the end of the list. Audio thread.
    void append(Voice* voice);
    // Unlinks a listed record and returns it to the free list. Audio thread.
    void release(Voice* voice);
    // Releases every listed record. Audio thread.
    void releaseAll();

    Voice* first() const { return head; }           // audio thread
    std::int32_t size() const { return listed; }    // audio thread
    std::int32_t capacity() const { return total; } // audio thread
    // How many chunks were added after construction. Audio thread.
    std::int32_t growCount() const { return grown; }

  private:
    void addChunk(std::int32_t voices);

    std::vector<std::unique_ptr<Voice[]>> chunks;
    Voice* freeList = nullptr;
    Voice* head = nullptr;
    Voice* tail = nullptr;
    std::int32_t listed = 0;
    std::int32_t total = 0;
    std::int32_t grown = 0;
};

} // namespace bz::audio
