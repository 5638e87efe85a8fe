#pragma once
// Reading planar signed 24-bit little-endian samples: one at a time, and
// eight at a time with AVX2. In planar stereo data the left plane
// (frames × 3 bytes) is directly followed by the right plane.
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KDR_INT24_AVX2 1
#endif

namespace bz {

// Frame `i` of one plane.
inline std::int32_t readInt24(const std::uint8_t* plane, std::int32_t i) {
    const std::uint8_t* p = plane + 3 * static_cast<std::int64_t>(i);
    return static_cast<std::int32_t>(static_cast<std::int8_t>(p[2])) * 65536 +
           static_cast<std::int32_t>(p[1]) * 256 + static_cast<std::int32_t>(p[0]);
}

// The same through one 4-byte load. Left plane: reads the byte after the
// frame (the right plane follows, so it is always there).
inline std::int32_t readLeftInt24(const std::uint8_t* frame) {
    std::uint32_t v;
    std::memcpy(&v, frame, 4);
    return static_cast<std::int32_t>(v << 8) >> 8;
}
// Right plane: reads the byte before the frame (the left plane precedes it).
inline std::int32_t readRightInt24(const std::uint8_t* frame) {
    std::uint32_t v;
    std::memcpy(&v, frame - 1, 4);
    return static_cast<std::int32_t>(v) >> 8;
}

#if defined(KDR_INT24_AVX2)

// Whether the processor runs the AVX2 loops.
inline bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Eight frames from `p`, sign-extended. Reads 28 bytes (four past the eighth
// frame). Only for functions built for AVX2.
__attribute__((target("avx2"))) inline __m256i readInt24x8(const std::uint8_t* p) {
    // Each frame's three bytes to the top of a 32-bit lane; the arithmetic
    // shift then extends the sign.
    const __m128i spread = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    const __m128i low =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread);
    const __m128i high =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), spread);
    return _mm256_srai_epi32(_mm256_set_m128i(high, low), 8);
}

#endif

} // namespace bz
