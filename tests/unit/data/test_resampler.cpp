/*
 * Tests resampleStereo24, which converts two planes of packed 24-bit little-endian samples from
 * one rate to another into a caller-sized output of two planes. Helpers build sine or square
 * input, pack it, call the converter through resample and read samples back with at24. The tests
 * check the frame count against capacity, the overflow result, the quality argument, the level and
 * purity of a converted sine, and the clamping of filter overshoot.
 */
#include "data/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Stores the low three bytes of each value, least significant first; higher bits are dropped, so
// values must already fit in 24 bits.
std::vector<unsigned char> pack24(const std::vector<std::int32_t>& values) {
    std::vector<unsigned char> bytes(3 * values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        bytes[3 * i] = static_cast<unsigned char>(values[i]);
        bytes[3 * i + 1] = static_cast<unsigned char>(values[i] >> 8);
        bytes[3 * i + 2] = static_cast<unsigned char>(values[i] >> 16);
    }
    return bytes;
}

// Puts the three bytes in the top of a 32-bit word, then shifts right by 8 so bit 23 fills the
// sign bits. For example, bytes FF FF FF give 0xFFFFFF00, which is −256, and −256 >> 8 is −1.
std::int32_t at24(const unsigned char* p) {
    return static_cast<std::int32_t>(
               (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16) << 8) >>
           8;
}

// 8388607 is the largest positive 24-bit value, so level 0.5 peaks near half of full scale.
std::vector<std::int32_t> sine(std::size_t frames, double freq, double rate, double level) {
    std::vector<std::int32_t> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = std::int32_t(std::lround(level * 8388607.0 *
                                        std::sin(2 * std::numbers::pi * freq * double(i) / rate)));
    return v;
}

struct Conversion {
    int result = 0;
    std::uint64_t produced = 0;
    // Frames of room per output plane; out holds two planes of that many 3-byte frames.
    std::uint64_t capacity = 0;
    std::vector<unsigned char> out;
    // Sample i of the left (0) or right (1) output plane.
    std::int32_t sample(int channel, std::uint64_t i) const {
        return at24(out.data() + 3 * (channel * capacity + i));
    }
};

Conversion resample(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right,
                    double inRate, double outRate, int quality = bz::kResampleQualityHigh,
                    std::uint64_t capacity = 0) {
    Conversion run;
    // The default room is one more than the exact output length, truncated: 5000 frames at 48000 →
    // 44100 give 4593.75 + 1, so 4594.
    run.capacity =
        capacity != 0 ? capacity : std::uint64_t(double(left.size()) * outRate / inRate + 1.0);
    run.out.assign(6 * run.capacity, 0);
    run.produced = 777777; // must be written, or kept on overflow
    const auto l = pack24(left), r = pack24(right);
    run.result = bz::resampleStereo24(l.data(), r.data(), run.out.data(), std::int64_t(left.size()),
                                      run.capacity, run.produced, inRate, outRate, 2, quality);
    return run;
}

TEST(Resampler, CountsStayWithinCapacity) {
    struct Case {
        std::size_t frames;
        double inRate, outRate;
    };
    // The cases include both directions, a rate more than doubled, and a single input frame.
    const Case cases[] = {
        {5000, 48000, 44100}, {5000, 44100, 48000}, {4096, 44100, 96000},
        {2049, 96000, 44100}, {1, 48000, 44100},
    };
    for (const auto& c : cases) {
        const auto in = sine(c.frames, 440, c.inRate, 0.5);
        const Conversion run = resample(in, in, c.inRate, c.outRate);
        // produced must lie within one frame of frames × out / in and never exceed capacity.
        const double expected = double(c.frames) * c.outRate / c.inRate;
        EXPECT_EQ(run.result, bz::kResampleOk) << c.frames << " @ " << c.inRate;
        EXPECT_LE(run.produced, run.capacity) << c.frames << " @ " << c.inRate;
        EXPECT_NEAR(double(run.produced), expected, 1.0) << c.frames << " @ " << c.inRate;
    }
}

TEST(Resampler, NoInputGivesNoFrames) {
    const Conversion run = resample({}, {}, 48000, 44100);
    EXPECT_EQ(run.result, bz::kResampleOk);
    EXPECT_EQ(run.produced, 0u);
}

TEST(Resampler, OverflowLeavesTheCountUntouched) {
    const auto in = sine(5000, 440, 48000, 0.5);
    // 100 frames of room against about 4594 needed must report overflow.
    const Conversion run = resample(in, in, 48000, 44100, bz::kResampleQualityHigh, 100);
    EXPECT_EQ(run.result, bz::kResampleOverflow);
    EXPECT_EQ(run.produced, 777777u);
}

TEST(Resampler, UnknownQualityMeansHigh) {
    const auto in = sine(3000, 5000, 48000, 0.5);
    // Quality values 0 and 7 must produce the same bytes as 4, and 1 must produce different bytes,
    // so the argument is not ignored.
    const Conversion high = resample(in, in, 48000, 44100, 4);
    EXPECT_EQ(resample(in, in, 48000, 44100, 7).out, high.out);
    EXPECT_EQ(resample(in, in, 48000, 44100, 0).out, high.out);
    EXPECT_NE(resample(in, in, 48000, 44100, 1).out, high.out);
}

// Fits a sine of the expected frequency to the middle of the output: the
// level must match and what the fit leaves over must be tiny.
TEST(Resampler, SineKeepsFrequencyAndLevelInBothChannels) {
    const double freq = 1000, level = 0.5;
    const auto left = sine(20000, freq, 48000, level);
    std::vector<std::int32_t> right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        right[i] = -left[i] / 2;
    const Conversion run = resample(left, right, 48000, 44100);
    ASSERT_EQ(run.result, bz::kResampleOk);
    for (int channel = 0; channel < 2; ++channel) {
        const double want = channel == 0 ? level : level / 2;
        double c = 0, s = 0, energy = 0;
        // A whole number of periods (441 samples hold ten) keeps the fit unbiased.
        const std::uint64_t from = 2000, to = from + 441 * 30;
        // Starting at frame 2000 and leaving 1000 frames before the end keeps the window clear of
        // the filter's start and end.
        ASSERT_LT(to + 1000, run.produced);
        // c and s correlate the output with a cosine and a sine at 1000 Hz at the output rate.
        // From them, amplitude = 2·hypot(c, s)/n, which does not depend on phase, and residual is
        // the mean power left after removing that sine's power A²/2.
        for (std::uint64_t i = from; i < to; ++i) {
            const double x = run.sample(channel, i) / 8388607.0;
            const double phase = 2 * std::numbers::pi * freq * double(i) / 44100.0;
            c += x * std::cos(phase);
            s += x * std::sin(phase);
            energy += x * x;
        }
        const double n = double(to - from);
        const double amplitude = 2 * std::hypot(c, s) / n;
        const double residual = energy / n - amplitude * amplitude / 2;
        // The level must be within 0.2 % of 0.5 on the left and of 0.25 on the right.
        EXPECT_NEAR(amplitude, want, want * 0.002) << "channel " << channel;
        EXPECT_LT(residual, 1e-8) << "channel " << channel;
    }
}

TEST(Resampler, OvershootIsClampedNotWrapped) {
    // Full-scale square wave: the filter overshoots at every edge.
    std::vector<std::int32_t> in(4000);
    // Each level lasts 100 input frames, so at double the rate each half period spans 200 output
    // frames.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = (i / 100) % 2 == 0 ? 8388607 : -8388608;
    const Conversion run = resample(in, in, 44100, 88200);
    ASSERT_EQ(run.result, bz::kResampleOk);
    int atLimit = 0;
    for (std::uint64_t j = 10; j + 10 < run.produced; ++j) {
        // Distance to the nearest edge in output frames; frames within 8 of an edge are skipped,
        // since the ringing there may cross zero.
        const std::uint64_t fromEdge = std::min(j % 200, 200 - j % 200);
        if (fromEdge < 8)
            continue;
        const bool high = (j / 200) % 2 == 0;
        const std::int32_t v = run.sample(0, j);
        // A wrapped overshoot would flip the sign, so each frame's sign must match its half
        // period.
        EXPECT_EQ(v > 0, high) << "frame " << j << " value " << v;
        atLimit += v == 8388607 || v == -8388608;
    }
    // At least one frame must sit exactly at a 24-bit limit, which shows that the overshoot
    // occurred and was clamped.
    EXPECT_GT(atLimit, 0);
}

} // namespace
