// The engine with every thread that touches it at once: the audio thread
// playing, a host thread changing parameters (kits and rhythms too), an
// editor thread opening and closing its listener, and the loader thread
// exchanging kits; then torn down while a kit may still be loading.
#include "audio/ParamIndex.h"
#include "engine/PluginProcess.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace bz::test {
namespace {

namespace audio = bz::audio;

::testing::Environment* const kData =
    ::testing::AddGlobalTestEnvironment(new SharedDataFolderEnvironment);

struct CountingListener : biz::brenzo::util::BZEventListener {
    void onEvent(int, int, double) override { ++events; }
    void onEvent(int, int, int) override { ++events; }
    std::atomic<long> events{0};
};

TEST(EngineConcurrency, PlayingWhileParametersListenerAndKitsChange) {
    CountingListener listener;
    std::atomic<bool> finite{true};
    {
        PluginProcess engine;
        engine.setSampleRate(48000.0f);
        std::atomic<bool> done{false};

        std::thread audioThread([&] {
            std::vector<std::vector<double>> work(16, std::vector<double>(256));
            double* out[16];
            for (int c = 0; c < 16; ++c)
                out[c] = work[c].data();
            std::mt19937 random(5);
            static const int notes[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61, kFullScaleNote};
            // At least 3000 blocks, and on until the editor thread has heard
            // from the engine (blocks can be far faster than its thread starts).
            for (int block = 0; block < 3000 || (listener.events.load() == 0 && block < 300000);
                 ++block) {
                engine.setHostTime(90.0 + block % 60, block % 500 < 250, block * 256.0);
                for (int k = 0; k < 3; ++k)
                    engine.processMidiEvent(static_cast<int>(random() % 256), 0x90,
                                            static_cast<std::uint8_t>(notes[random() % 11]),
                                            static_cast<std::uint8_t>(1 + random() % 127));
                if (block % 50 == 0)
                    engine.processMidiEvent(0, 0xB0, 64, block % 100 == 0 ? 127 : 0);
                engine.process(nullptr, out, 256, 0, 16);
                for (const auto& c : work)
                    if (!std::isfinite(c[255]))
                        finite = false;
                if (block % 8 == 0)
                    std::this_thread::yield();
            }
            done = true;
        });

        std::thread hostThread([&] {
            std::mt19937 random(9);
            while (!done) {
                const int index = static_cast<int>(random() % audio::kParamCount);
                const float value = static_cast<float>(random() % 1001) / 1000.0f;
                // Kit changes now and then only: each one runs 200 hand-shakes.
                if ((index == audio::kInstrument || index == audio::kNaturalProcessed) &&
                    random() % 8 != 0)
                    continue;
                engine.setParameter(index, value);
                std::this_thread::yield();
            }
        });

        std::thread editorThread([&] {
            while (!done) {
                engine.setListener(&listener);
                (void)engine.wasRunning();
                std::this_thread::yield();
                engine.setListener(nullptr);
            }
        });

        audioThread.join();
        hostThread.join();
        editorThread.join();
        engine.setParameter(audio::kInstrument, 0.9f); // a load in progress at teardown
    }
    EXPECT_TRUE(finite.load());
    EXPECT_GT(listener.events.load(), 0);
}

} // namespace
} // namespace bz::test
