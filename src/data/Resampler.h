#pragma once
// Sample-rate conversion of planar stereo 24-bit samples.
#include <cstdint>

namespace bz {

// Results of resampleStereo24.
inline constexpr int kResampleOk = 0;
inline constexpr int kResampleLibraryError = 1;
inline constexpr int kResampleOverflow = -1;

// The quality level the sample reader asks for.
inline constexpr int kResampleQualityHigh = 4;

// Converts `inFrames` frames of the planes `left` and `right` (3-byte
// little-endian signed samples) from `inRate` to `outRate` into `out`,
// which holds 6 * `outCapacity` bytes: the left plane from byte 0, the
// right plane from byte 3 * `outCapacity`. Out-of-range output is clamped.
// `quality`: 1 quick ... 5 very high; other values mean 4 (high).
// Returns kResampleOk; kResampleLibraryError when the library failed or is
// missing (`produced` holds the frames made so far, untouched when nothing
// was set up); kResampleOverflow when the output would not fit (`produced`
// untouched). `channels` must be 2. Loader thread.
int resampleStereo24(const unsigned char* left, const unsigned char* right, unsigned char* out,
                     std::int64_t inFrames, std::uint64_t outCapacity, std::uint64_t& produced,
                     double inRate, double outRate, unsigned channels, int quality);

} // namespace bz
