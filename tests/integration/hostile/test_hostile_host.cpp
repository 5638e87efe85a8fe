// Values no host should send, sent through the plug-in's binary interface:
// every output stays finite, every parameter reads back inside 0..1, and
// MIDI events far past the block play at once instead of waiting.
#include "audio/ParamIndex.h"
#include "host/PluginHost.h"
#include "shell/KdrVendorQuery.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

static auto* const kDataFolder =
    ::testing::AddGlobalTestEnvironment(new bz::test::SharedDataFolderEnvironment);

constexpr int kBlock = 256;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class HostileHost : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        host.start(44100.0f, kBlock);
        for (int c = 0; c < 16; ++c)
            out[c] = buffers[c].data();
        // Blocks cost next to nothing here: give the loader wall time too.
        for (int b = 0; b < 20000; ++b) {
            host.processReplacing(nullptr, out, kBlock);
            KdrLoadStatus status{};
            status.size = sizeof status;
            if (host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &status) == 1 &&
                !status.loading && status.memoryBytes > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The largest |sample| of `blocks` blocks; fails on inf or NaN.
    double render(int blocks) {
        double peak = 0;
        for (int b = 0; b < blocks; ++b) {
            host.processReplacing(nullptr, out, kBlock);
            for (const auto& channel : buffers)
                for (float x : channel) {
                    if (!std::isfinite(x)) {
                        ADD_FAILURE() << "output " << x;
                        return kInf;
                    }
                    peak = std::max(peak, static_cast<double>(std::fabs(x)));
                }
        }
        return peak;
    }

    bz::host::PluginHost host;
    std::vector<std::vector<float>> buffers{16, std::vector<float>(kBlock)};
    float* out[16];
};

TEST_F(HostileHost, EveryParameterAtEveryBadValueKeepsTheOutputFinite) {
    const float values[] = {kNaN, kInf, -kInf, -1.0f, 2.0f, 1e30f, -1e30f};
    std::vector<float> defaults;
    for (int p = 0; p < host.numParams(); ++p)
        defaults.push_back(host.getParameter(p));
    host.setParameter(bz::audio::kPlay, 1.0f);
    for (int p = 0; p < host.numParams(); ++p) {
        for (float v : values) {
            host.setParameter(p, v);
            const float back = host.getParameter(p);
            EXPECT_GE(back, 0.0f) << "parameter " << p << " set to " << v;
            EXPECT_LE(back, 1.0f) << "parameter " << p << " set to " << v;
            if (std::isnan(v)) {
                EXPECT_EQ(back, defaults[static_cast<size_t>(p)]) << "parameter " << p;
            }
            host.sendMidi({{0, 0x90, 36, 127}, {7, 0x90, 38, 127}});
            render(2);
        }
        host.setParameter(p, defaults[static_cast<size_t>(p)]);
        if (p == bz::audio::kPlay)
            host.setParameter(p, 1.0f);
    }
}

// "Make Up" beyond its range gives what its maximum gives, not +34 dBFS or inf.
TEST_F(HostileHost, MakeUpBeyondTheRangeIsItsMaximum) {
    auto kickPeak = [&](float makeUp) {
        host.setParameter(bz::audio::kMakeUp, makeUp);
        render(200);
        host.sendMidi({{0, 0x90, 36, 127}});
        return render(40);
    };
    // The limiter's state carries over from hit to hit: settle it first.
    kickPeak(1.0f);
    kickPeak(1.0f);
    const double atMaximum = kickPeak(1.0f);
    ASSERT_GT(atMaximum, 0.01);
    for (float v : {2.0f, 1e30f, kInf, 1.0f})
        EXPECT_NEAR(kickPeak(v), atMaximum, 0.01 * atMaximum) << v;
}

// A note whose offset lies far past the block sounds in that block; nothing
// stays queued to slow later blocks down.
TEST_F(HostileHost, EventsFarPastTheBlockPlayAtOnce) {
    for (std::int32_t delta : {INT_MAX, 1000000, kBlock, -5, INT_MIN}) {
        render(400); // the test kit's samples end within 3 s
        ASSERT_EQ(render(1), 0.0) << "not silent before " << delta;
        host.sendMidi({{delta, 0x90, 38, 127}});
        EXPECT_GT(render(1), 0.01) << "delta " << delta;
    }
    std::vector<bz::host::MidiMessage> flood;
    for (int i = 0; i < 2000; ++i)
        flood.push_back({INT_MAX - i, 0x90, static_cast<std::uint8_t>(36 + i % 30), 100});
    render(400);
    host.sendMidi(flood);
    EXPECT_GT(render(1), 0.0);
    // Everything played in that block: the voices have ended 4 s later.
    render(700);
    EXPECT_EQ(render(1), 0.0);
}

} // namespace
