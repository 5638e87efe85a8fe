#include "data/Int24Peak.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KDR_PEAK_AVX2 1
#endif

namespace bz {

namespace {

// Each frame read as four bytes: the left plane's sample and the byte after
// it (the right plane follows), the right plane's sample and the byte
// before it, so that no read leaves the data.
std::int32_t peakScalar(const unsigned char* left, const unsigned char* right, std::uint64_t from,
                        std::uint64_t to, std::int32_t peak) {
    for (std::uint64_t i = from; i < to; ++i) {
        std::uint32_t l;
        std::uint32_t r;
        std::memcpy(&l, left + 3 * i, 4);
        std::memcpy(&r, right + 3 * i - 1, 4);
        const std::int32_t a = static_cast<std::int32_t>(l << 8) >> 8;
        const std::int32_t b = static_cast<std::int32_t>(r) >> 8;
        peak = std::max(peak, std::max(a < 0 ? -a : a, b < 0 ? -b : b));
    }
    return peak;
}

#if defined(KDR_PEAK_AVX2)

// Eight 24-bit samples from `p`, sign-extended. Reads 28 bytes.
__attribute__((target("avx2"))) inline __m256i decode8(const unsigned char* p) {
    const __m128i spread = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    const __m128i low =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread);
    const __m128i high =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), spread);
    return _mm256_srai_epi32(_mm256_set_m128i(high, low), 8);
}

// Eight frames a step while the 28-byte reads stay inside the right plane;
// `done` is set to the first frame it did not look at.
__attribute__((target("avx2"))) std::int32_t peakAvx2(const unsigned char* left,
                                                      const unsigned char* right,
                                                      std::uint64_t frames, std::uint64_t from,
                                                      std::uint64_t to, std::uint64_t& done) {
    const std::uint64_t last = std::min(to, frames >= 10 ? frames - 2 : 0);
    __m256i peak = _mm256_setzero_si256();
    std::uint64_t i = from;
    for (; i + 8 <= last; i += 8) {
        peak = _mm256_max_epi32(peak, _mm256_abs_epi32(decode8(left + 3 * i)));
        peak = _mm256_max_epi32(peak, _mm256_abs_epi32(decode8(right + 3 * i)));
    }
    done = i;
    alignas(32) std::int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), peak);
    return *std::max_element(lanes, lanes + 8);
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

#endif

} // namespace

std::int32_t peakInt24(const unsigned char* planar, std::uint64_t frames, std::uint64_t from,
                       std::uint64_t to) {
    const unsigned char* left = planar;
    const unsigned char* right = planar + 3 * frames;
    std::int32_t peak = 0;
#if defined(KDR_PEAK_AVX2)
    if (haveAvx2())
        peak = peakAvx2(left, right, frames, from, to, from);
#endif
    return peakScalar(left, right, from, to, peak);
}

} // namespace bz
