#pragma once
// The inner loops of voice rendering: planar 24-bit frames decoded, scaled
// and added to a pair of double buffers. On x86-64 an AVX2 loop does eight
// frames a step where the processor has it (checked at run time); a plain
// loop does the rest.
#include <cstdint>

namespace bz::audio {

// out[j] += frame j × scale, for j in 0..count-1, both planes. `left` and
// `right` point at the first frame of each plane (inside one sample, the
// left plane followed by the right plane).
void mixConstant(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
                 double* outRight, std::int32_t count, float scale);

// out[j] += frame j × scale × gains[j]: a fade.
void mixFading(const std::uint8_t* left, const std::uint8_t* right, double* outLeft,
               double* outRight, std::int32_t count, float scale, const float* gains);

} // namespace bz::audio
