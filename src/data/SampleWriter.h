#pragma once
// Writes a stereo sample as the scrambled "-L"/"-R" pair of 24-bit mono WAV
// files that the sample reader loads. Used by the data-folder generator and
// by tests.
#include <cstddef>
#include <cstdint>
#include <string>

namespace bz {

// `basePath` is the sample's path without the channel suffix; the files
// `basePath`-L and `basePath`-R are written. `left` and `right` hold
// `frames` signed 24-bit values each (in the low 24 bits of an int32_t;
// values outside the 24-bit range are clamped). Raises std::runtime_error
// naming the file when it cannot be written. Any thread.
void writeSamplePair(const std::string& basePath, const std::int32_t* left,
                     const std::int32_t* right, std::size_t frames, std::uint32_t sampleRate);

} // namespace bz
