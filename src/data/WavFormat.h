#pragma once
// Layout constants of the sample files: mono 24-bit PCM RIFF/WAVE.
#include <cstdint>

namespace bz::wav {

inline constexpr std::uint16_t kFormatPcm = 1;
inline constexpr std::uint16_t kBitsPerSample = 24;
inline constexpr std::uint16_t kBytesPerSample = 3;
// One channel per file: a frame is one sample.
inline constexpr std::uint16_t kBlockAlign = kBytesPerSample;
// No drum sample lasts this long; a file declaring more is damaged.
inline constexpr std::uint32_t kMaxSeconds = 60;
inline constexpr std::uint32_t kFmtBodySize = 16;
// "RIFF" size "WAVE", "fmt " size body, "data" size.
inline constexpr std::uint32_t kHeaderSize = 12 + 8 + kFmtBodySize + 8;

inline constexpr std::int32_t kMin24 = -8388608;
inline constexpr std::int32_t kMax24 = 8388607;

} // namespace bz::wav
