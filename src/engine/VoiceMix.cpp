/*
 * Adds 24-bit frames, stored as two planes, into a pair of double accumulators after scaling them.
 * The output is added to, never overwritten. Both public entry points go through mix. When the
 * processor has AVX2, mix first lets the vector loop take as many eight-frame steps as its
 * over-reading decoder allows. The scalar loop then finishes from the frame where the vector loop
 * stopped. The fading entry point multiplies each frame by its own gain on top of the common
 * scale; the constant one passes no gain table.
 */
#include "engine/VoiceMix.h"

#include "engine/Voice.h"

#include "data/Int24.h"

namespace bz::audio {

namespace {

// Frames [from, count) one at a time; `gains` null means gain 1.
void mixScalar(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
               double* outRight, std::int32_t from, std::int32_t count, float scale,
               const float* gains) {
    for (std::int32_t j = from; j < count; ++j) {
        // gains is indexed from the same j as the frames, so gains[0] belongs to the first frame
        // given.
        const float g = gains != nullptr ? scale * gains[j] : scale;
        // The product is formed in float precision, and only the result is widened to double
        // before it is accumulated.
        outLeft[j] += static_cast<double>(static_cast<float>(readLeftInt24(left + 3 * j)) * g);
        outRight[j] += static_cast<double>(static_cast<float>(readRightInt24(right + 3 * j)) * g);
    }
}

#if defined(KDR_INT24_AVX2)

// Eight 24-bit frames from `p` as floats. Reads 28 bytes (four past the
// eighth frame).
__attribute__((target("avx2"))) inline __m256 decode8(const std::uint8_t* p) {
    return _mm256_cvtepi32_ps(readInt24x8(p));
}

// Splits the eight floats into two groups of four and widens them to double. It adds them to
// out[0..3] and out[4..7] with unaligned loads and stores, so out needs no 32-byte alignment.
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
    // The 28 bytes read at frame j end inside frame j+9, so ten frames must remain. With count 17
    // one step runs and the scalar loop does 9 frames; with count 18 two steps run and it does 2.
    for (; j + 10 <= count; j += 8) {
        const __m256 g = gains != nullptr ? _mm256_mul_ps(s, _mm256_loadu_ps(gains + j)) : s;
        add8(outLeft + j, _mm256_mul_ps(decode8(left + 3 * j), g));
        add8(outRight + j, _mm256_mul_ps(decode8(right + 3 * j), g));
    }
    return j;
}

#endif

void mix(const std::uint8_t* left, const std::uint8_t* right, double* outLeft, double* outRight,
         std::int32_t count, float scale, const float* gains) {
    std::int32_t done = 0;
#if defined(KDR_INT24_AVX2)
    if (haveAvx2())
        done = mixAvx2(left, right, outLeft, outRight, count, scale, gains);
#endif
    // Without AVX2, done stays 0 and this loop mixes every frame.
    mixScalar(left, right, outLeft, outRight, done, count, scale, gains);
}

} // namespace

void mixConstant(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
                 double* outRight, std::int32_t count, float scale) {
    // A null gain table makes every frame use scale alone.
    mix(left, right, outLeft, outRight, count, scale, nullptr);
}

void mixFading(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
               double* outRight, std::int32_t count, float scale, const float* gains) {
    mix(left, right, outLeft, outRight, count, scale, gains);
}

} // namespace bz::audio
