#include "engine/VoiceMix.h"

#include "engine/Voice.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KDR_MIX_AVX2 1
#endif

namespace bz::audio {

namespace {

// Frames [from, count) one at a time; `gains` null means gain 1.
void mixScalar(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
               double* outRight, std::int32_t from, std::int32_t count, float scale,
               const float* gains) {
    for (std::int32_t j = from; j < count; ++j) {
        const float g = gains != nullptr ? scale * gains[j] : scale;
        outLeft[j] += static_cast<double>(static_cast<float>(readLeftInt24(left + 3 * j)) * g);
        outRight[j] += static_cast<double>(static_cast<float>(readRightInt24(right + 3 * j)) * g);
    }
}

#if defined(KDR_MIX_AVX2)

// Eight 24-bit frames from `p` as floats. Reads 28 bytes (four past the
// eighth frame).
__attribute__((target("avx2"))) inline __m256 decode8(const std::uint8_t* p) {
    // Each frame's three bytes to the top of a 32-bit lane; the arithmetic
    // shift then extends the sign.
    const __m128i spread = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    const __m128i low =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread);
    const __m128i high =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), spread);
    return _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_set_m128i(high, low), 8));
}

__attribute__((target("avx2"))) inline void add8(double* out, __m256 x) {
    const __m256d low = _mm256_cvtps_pd(_mm256_castps256_ps128(x));
    const __m256d high = _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1));
    _mm256_storeu_pd(out, _mm256_add_pd(_mm256_loadu_pd(out), low));
    _mm256_storeu_pd(out + 4, _mm256_add_pd(_mm256_loadu_pd(out + 4), high));
}

// Eight frames a step while the 28-byte reads stay inside the frames to
// mix; returns how many frames it mixed.
__attribute__((target("avx2"))) std::int32_t mixAvx2(const std::uint8_t* left,
                                                     const std::uint8_t* right, double* outLeft,
                                                     double* outRight, std::int32_t count,
                                                     float scale, const float* gains) {
    const __m256 s = _mm256_set1_ps(scale);
    std::int32_t j = 0;
    for (; j + 10 <= count; j += 8) {
        const __m256 g = gains != nullptr ? _mm256_mul_ps(s, _mm256_loadu_ps(gains + j)) : s;
        add8(outLeft + j, _mm256_mul_ps(decode8(left + 3 * j), g));
        add8(outRight + j, _mm256_mul_ps(decode8(right + 3 * j), g));
    }
    return j;
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

#endif

void mix(const std::uint8_t* left, const std::uint8_t* right, double* outLeft, double* outRight,
         std::int32_t count, float scale, const float* gains) {
    std::int32_t done = 0;
#if defined(KDR_MIX_AVX2)
    if (haveAvx2())
        done = mixAvx2(left, right, outLeft, outRight, count, scale, gains);
#endif
    mixScalar(left, right, outLeft, outRight, done, count, scale, gains);
}

} // namespace

void mixConstant(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
                 double* outRight, std::int32_t count, float scale) {
    mix(left, right, outLeft, outRight, count, scale, nullptr);
}

void mixFading(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
               double* outRight, std::int32_t count, float scale, const float* gains) {
    mix(left, right, outLeft, outRight, count, scale, gains);
}

} // namespace bz::audio
