/*
 * Allocates the two byte planes, replacing both when more frames are needed.
 */
#include "data/StereoReadBuffer.h"

namespace bz {

void StereoReadBuffer::reserve(std::uint64_t frames) {
    const std::uint64_t samples = 2 * frames;
    if (capacity_ >= samples)
        return;
    left_.reset();
    right_.reset();
    capacity_ = 0;
    // The old planes are freed and capacity zeroed first, so a failed allocation leaves an empty
    // buffer, not a stale capacity.
    left_.reset(new unsigned char[3 * samples]);
    right_.reset(new unsigned char[3 * samples]);
    capacity_ = samples;
}

} // namespace bz
