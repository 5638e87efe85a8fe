#pragma once
// The built plug-in in our host, playing the shared test kit: blocks of
// double-precision output captured per channel, MIDI sent at block
// offsets, parameters set as a host would.
#include "host/PluginHost.h"
#include "support/TestDataFolder.h"

#include "audio/ParamIndex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace bz::test {

inline ::testing::Environment* const kEngineHostData =
    ::testing::AddGlobalTestEnvironment(new SharedDataFolderEnvironment);

// What one voice of a constant sample adds per frame, computed as the
// engine does (single precision).
inline double voiceLevel(std::int32_t value, std::int32_t field, float master, float gain) {
    return static_cast<float>(value) / 8388607.0f *
           (static_cast<float>(field) * 0.007874016f * master) * gain;
}

struct Capture {
    Capture() : channels(16) {}
    std::vector<std::vector<double>> channels;
    double at(int channel, std::size_t frame) const { return channels[channel][frame]; }
    std::size_t frames() const { return channels[0].size(); }
    double peak(int channel) const {
        double p = 0.0;
        for (double v : channels[channel])
            p = std::max(p, std::fabs(v));
        return p;
    }
};

inline void sendNote(bz::host::PluginHost& host, int note, int velocity, int delta = 0) {
    host.sendMidi(
        {{delta, 0x90, static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity)}});
}

// One block through processDoubleReplacing, appended to `capture`.
inline void renderBlock(bz::host::PluginHost& host, Capture& capture, int frames) {
    std::vector<std::vector<double>> out(16, std::vector<double>(frames, 7.0));
    double* ptrs[16];
    for (int c = 0; c < 16; ++c)
        ptrs[c] = out[c].data();
    host.processDoubleReplacing(nullptr, ptrs, frames);
    for (int c = 0; c < 16; ++c)
        capture.channels[c].insert(capture.channels[c].end(), out[c].begin(), out[c].end());
}

// Plays a probe on the kit's highest note until it sounds (the loader
// exchanges keys in rising order, so every note of the kit is then loaded),
// then lets it ring out. False when the kit did not load within 30 s.
inline bool waitForKit(bz::host::PluginHost& host, int blockFrames = 64) {
    constexpr int kProbe = 61;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool heard = false;
    for (int i = 0; !heard && std::chrono::steady_clock::now() < deadline; ++i) {
        if (i % 16 == 0)
            sendNote(host, kProbe, 100);
        Capture c;
        renderBlock(host, c, blockFrames);
        for (int ch = 0; ch < 16 && !heard; ++ch)
            heard = c.peak(ch) > 0.0;
        if (i % 4 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!heard)
        return false;
    Capture rest;
    for (int frames = 0; frames < 12000; frames += blockFrames)
        renderBlock(host, rest, blockFrames); // the 0.25 s probe ends
    return true;
}

// Loads the plug-in, switches it on and, with `limiterOff`, switches its
// limiter off before the kit loads. Then waits for the kit.
inline ::testing::AssertionResult startTestEngine(bz::host::PluginHost& host, bool limiterOff,
                                                  bool waitKit = true) {
    if (!host.load(KDR_PLUGIN_PATH))
        return ::testing::AssertionFailure() << host.error();
    host.start(44100.0f, 512);
    if (limiterOff)
        host.setParameter(audio::kLimiterOnOff, 0.0f);
    if (waitKit && !waitForKit(host))
        return ::testing::AssertionFailure() << "the test kit did not load";
    return ::testing::AssertionSuccess();
}

class EngineHost : public ::testing::Test {
  protected:
    static constexpr int kBlock = 64;

    // Levels are checked before the master section unless a test switches
    // the limiter on.
    void SetUp() override { ASSERT_TRUE(startTestEngine(host, true, waitsForKit)); }

    void set(int index, float value) { host.setParameter(index, value); }
    void setStrip(int instrument, audio::InstrumentParamOffset offset, float value) {
        host.setParameter(audio::instrumentParam(instrument - 1, offset), value);
    }
    void noteOn(int note, int velocity, int delta = 0) { sendNote(host, note, velocity, delta); }
    bool waitForKit() { return bz::test::waitForKit(host); }

    Capture render(int frames, int blockFrames = kBlock) {
        Capture capture;
        while (frames > 0) {
            const int n = std::min(frames, blockFrames);
            renderBlock(host, capture, n);
            frames -= n;
        }
        return capture;
    }

    bz::host::PluginHost host;
    bool waitsForKit = true;
};

} // namespace bz::test
