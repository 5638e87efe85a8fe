#pragma once
// The loudest sample of a stretch of planar 24-bit stereo data.
#include <cstdint>

namespace bz {

// The largest |value| of frames [from, to) of both planes of planar data
// holding `frames` frames per plane (left plane first, then right).
std::int32_t peakInt24(const unsigned char* planar, std::uint64_t frames, std::uint64_t from,
                       std::uint64_t to);

} // namespace bz
