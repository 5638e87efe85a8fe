// The block arithmetic of kdr-render: 24-bit conversion (rounding, clipping,
// byte order) and peaks, in the vector body and in the scalar tail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "SampleMath.h"

using bz::render::peakOf;
using bz::render::toPcm24;

namespace {

std::int32_t readTriple(const unsigned char* p) {
    const std::uint32_t u = p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16;
    return static_cast<std::int32_t>(u << 8) >> 8;
}

TEST(SampleMath, Pcm24RoundsClipsAndKeepsByteOrder) {
    const float lsb = 1.0f / 8388608.0f;
    struct Case {
        float in;
        std::int32_t out;
    } cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.5f, 4194304},
        {-0.5f, -4194304},
        {lsb, 1},
        {-lsb, -1},
        {0.4f * lsb, 0},
        {0.6f * lsb, 0},
        {-0.6f * lsb, -1},
        {1.0f, 8388607},
        {1.5f, 8388607},
        {-1.0f, -8388608},
        {-7.0f, -8388608},
        {0.999999f, 8388599},
        {1e30f, 8388607},
        {-1e30f, -8388608},
        {std::numeric_limits<float>::infinity(), 8388607},
        {-std::numeric_limits<float>::infinity(), -8388608},
    };
    // Every case at each place in a run of 7, so that both the four-wide
    // body and the tail convert it.
    for (const Case& c : cases)
        for (std::size_t at = 0; at < 7; ++at) {
            std::vector<float> in(7, 0.25f);
            in[at] = c.in;
            std::vector<unsigned char> out(3 * in.size(), 0xEE);
            toPcm24(in.data(), in.size(), out.data());
            EXPECT_EQ(readTriple(&out[3 * at]), c.out) << c.in << " at " << at;
            for (std::size_t k = 0; k < in.size(); ++k) {
                if (k == at)
                    continue;
                EXPECT_EQ(readTriple(&out[3 * k]), 2097152) << k;
            }
        }
}

TEST(SampleMath, PeakFindsTheLoudestSampleAnywhere) {
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 64u, 513u})
        for (std::size_t at = 0; at < length; at += 3) {
            std::vector<float> in(length, 0.125f);
            in[at] = at % 2 == 0 ? -0.75f : 0.75f;
            EXPECT_FLOAT_EQ(peakOf(in.data(), length), 0.75f) << length << " " << at;
        }
    EXPECT_EQ(peakOf(nullptr, 0), 0.0f);
}

} // namespace
