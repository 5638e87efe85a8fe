#pragma once
// The per-block sample work of kdr-render, kept at the speed of memory: the
// peak of a channel and the conversion to 24-bit WAV samples.
#include <cstddef>

namespace bz::render {

// The largest absolute value of `frames` samples (0 for none).
float peakOf(const float* samples, std::size_t frames);

// `count` samples as little-endian 24-bit integers, three bytes each: scaled
// by 2^31, rounded to nearest, clipped to full scale and the low byte
// dropped (what libsndfile writes for float input with clipping on).
void toPcm24(const float* samples, std::size_t count, unsigned char* out);

} // namespace bz::render
