/*
 * Measures and converts float sample blocks for the WAV output: peakOf gives the largest
 * magnitude, and toPcm24 packs the samples as little-endian 24-bit integers. Each has an SSE2 path
 * for whole groups of samples when SSE2 is compiled in, and finishes the remaining samples with
 * scalar code that uses the same clamp, rounding and shift.
 */
#include "SampleMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bz::render {

namespace {

// 2^31 and the largest float below it.
constexpr float kScale = 2147483648.0f;
// Clamping the top to kHighest keeps +1.0 and above within int32, because 2^31 itself would not
// fit. +1.0 becomes 2147483520 >> 8 = 8388607, the 24-bit maximum, and -1.0 becomes -8388608.
constexpr float kHighest = 2147483520.0f;

void putTriple(std::int32_t v, unsigned char* out) {
    out[0] = static_cast<unsigned char>(v & 0xFF);
    out[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    out[2] = static_cast<unsigned char>((v >> 16) & 0xFF);
}

std::int32_t pcm24(float sample) {
    const float scaled = std::clamp(sample * kScale, -kScale, kHighest);
    // The right shift keeps the sign, and drops the eight low bits. For example, 0.5 gives 2^30 >>
    // 8 = 4194304.
    return static_cast<std::int32_t>(std::lrintf(scaled)) >> 8;
}

} // namespace

float peakOf(const float* samples, std::size_t frames) {
    std::size_t i = 0;
    float peak = 0.0f;
#if defined(__SSE2__)
    // Four running maxima so that the comparisons do not wait on each other.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 m[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    // Clearing the sign bit gives each lane's magnitude. The loop takes sixteen samples per pass,
    // and the scalar loop handles any remainder, including blocks shorter than sixteen samples.
    for (; i + 16 <= frames; i += 16)
        for (int k = 0; k < 4; ++k)
            m[k] = _mm_max_ps(m[k], _mm_and_ps(_mm_loadu_ps(samples + i + 4 * k), magnitude));
    float lanes[4];
    _mm_storeu_ps(lanes, _mm_max_ps(_mm_max_ps(m[0], m[1]), _mm_max_ps(m[2], m[3])));
    peak = std::max({lanes[0], lanes[1], lanes[2], lanes[3]});
#endif
    for (; i < frames; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

void toPcm24(const float* samples, std::size_t count, unsigned char* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(kScale);
    const __m128 lowest = _mm_set1_ps(-kScale);
    const __m128 highest = _mm_set1_ps(kHighest);
    alignas(16) std::int32_t values[4];
    for (; i + 4 <= count; i += 4, out += 12) {
        __m128 scaled = _mm_mul_ps(_mm_loadu_ps(samples + i), scale);
        scaled = _mm_max_ps(_mm_min_ps(scaled, highest), lowest);
        // Converts with round-to-nearest, as lrintf does in the default rounding mode, and shifts
        // arithmetically, matching pcm24.
        _mm_store_si128(reinterpret_cast<__m128i*>(values),
                        _mm_srai_epi32(_mm_cvtps_epi32(scaled), 8));
        // Four samples in three little-endian words (x86 stores words
        // little-endian).
        const auto v0 = static_cast<std::uint32_t>(values[0]) & 0xFFFFFFu;
        const auto v1 = static_cast<std::uint32_t>(values[1]) & 0xFFFFFFu;
        const auto v2 = static_cast<std::uint32_t>(values[2]) & 0xFFFFFFu;
        const auto v3 = static_cast<std::uint32_t>(values[3]) & 0xFFFFFFu;
        // Samples a, b, c and d of three bytes each are stored as the bytes a0 a1 a2 b0 | b1 b2 c0
        // c1 | c2 d0 d1 d2.
        const std::uint32_t words[3] = {v0 | v1 << 24, v1 >> 8 | v2 << 16, v2 >> 16 | v3 << 8};
        std::memcpy(out, words, sizeof words);
    }
#endif
    for (; i < count; ++i, out += 3)
        putTriple(pcm24(samples[i]), out);
}

} // namespace bz::render
