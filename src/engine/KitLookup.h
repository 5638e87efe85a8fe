#pragma once
// What the voices need from the playing kit: the instrument of a note and the
// sample channels of a hit.
#include "engine/Voice.h"

#include <cstdint>
#include <vector>

namespace bz::audio {

class KitLookup {
  public:
    virtual ~KitLookup() = default;

    // The mixer instrument of `note` (the first type of its map parts), 0 when
    // the note has none. Audio thread.
    virtual std::uint32_t instrumentOf(std::int32_t note) = 0;
    // Replaces `channels` with the sample channels a hit of `note` at
    // `velocity` plays, in kit order, and sets `upperBound` to the upper bound
    // of the matched velocity range (-1 when no range matched). Must not
    // allocate while `channels` has room. Audio thread.
    virtual void channelsOf(std::int32_t note, std::int32_t velocity,
                            std::vector<SampleView>& channels, std::int32_t& upperBound) = 0;
};

} // namespace bz::audio
