#include "engine/VoiceMix.h"

#include "engine/Voice.h"

namespace bz::audio {

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__) &&     \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KDR_MIX_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KDR_MIX_CLONES
#endif

KDR_MIX_CLONES
void mixConstant(const std::uint8_t* left, const std::uint8_t* right, double* __restrict outLeft,
                 double* __restrict outRight, std::int32_t count, float scale) {
    for (std::int32_t j = 0; j < count; ++j) {
        const float l = static_cast<float>(readLeftInt24(left + 3 * j)) * scale;
        const float r = static_cast<float>(readRightInt24(right + 3 * j)) * scale;
        outLeft[j] += static_cast<double>(l);
        outRight[j] += static_cast<double>(r);
    }
}

KDR_MIX_CLONES
void mixFading(const std::uint8_t* left, const std::uint8_t* right, double* __restrict outLeft,
               double* __restrict outRight, std::int32_t count, float scale,
               const float* __restrict gains) {
    for (std::int32_t j = 0; j < count; ++j) {
        const float g = scale * gains[j];
        const float l = static_cast<float>(readLeftInt24(left + 3 * j)) * g;
        const float r = static_cast<float>(readRightInt24(right + 3 * j)) * g;
        outLeft[j] += static_cast<double>(l);
        outRight[j] += static_cast<double>(r);
    }
}

} // namespace bz::audio
