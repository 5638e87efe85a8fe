/*
 * Computes the largest absolute sample over a frame range of both planes. peakInt24 splits the
 * planar buffer into its left and right planes. The AVX2 routine covers as many eight-frame steps
 * as its over-reads allow, and the scalar loop finishes the rest, carrying the running peak
 * between the two.
 */
#include "data/Int24Peak.h"

#include "data/Int24.h"

#include <algorithm>

namespace bz {

namespace {

std::int32_t peakScalar(const unsigned char* left, const unsigned char* right, std::uint64_t from,
                        std::uint64_t to, std::int32_t peak) {
    for (std::uint64_t i = from; i < to; ++i) {
        // Each read touches one byte outside its own plane, and the other plane supplies that
        // byte.
        const std::int32_t a = readLeftInt24(left + 3 * i);
        const std::int32_t b = readRightInt24(right + 3 * i);
        peak = std::max(peak, std::max(a < 0 ? -a : a, b < 0 ? -b : b));
    }
    return peak;
}

#if defined(KDR_INT24_AVX2)

// Eight frames a step while the 28-byte reads stay inside the right plane;
// `done` is set to the first frame it did not look at.
__attribute__((target("avx2"))) std::int32_t peakAvx2(const unsigned char* left,
                                                      const unsigned char* right,
                                                      std::uint64_t frames, std::uint64_t from,
                                                      std::uint64_t to, std::uint64_t& done) {
    // Keeps reads two frames short of the end, and below 10 frames no step runs. For example, with
    // frames = to = 1024, last = 1022, the steps stop at 1016, and the scalar loop takes frames
    // 1016..1023.
    const std::uint64_t last = std::min(to, frames >= 10 ? frames - 2 : 0);
    __m256i peak = _mm256_setzero_si256();
    std::uint64_t i = from;
    for (; i + 8 <= last; i += 8) {
        peak = _mm256_max_epi32(peak, _mm256_abs_epi32(readInt24x8(left + 3 * i)));
        peak = _mm256_max_epi32(peak, _mm256_abs_epi32(readInt24x8(right + 3 * i)));
    }
    done = i;
    alignas(32) std::int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), peak);
    return *std::max_element(lanes, lanes + 8);
}

#endif

} // namespace

std::int32_t peakInt24(const unsigned char* planar, std::uint64_t frames, std::uint64_t from,
                       std::uint64_t to) {
    const unsigned char* left = planar;
    const unsigned char* right = planar + 3 * frames;
    std::int32_t peak = 0;
#if defined(KDR_INT24_AVX2)
    if (haveAvx2())
        peak = peakAvx2(left, right, frames, from, to, from);
#endif
    return peakScalar(left, right, from, to, peak);
}

} // namespace bz
