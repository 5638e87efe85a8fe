// Kits complete from the first block: the engine driven as a host drives
// it, and the built plug-in in our host, on a data folder whose default kit
// and kit 0 differ in the length of every sample.
#include "audio/ParamIndex.h"
#include "engine/DataLoad.h"
#include "engine/PluginProcess.h"
#include "host/PluginHost.h"
#include "kit/RhythmCatalogue.h"
#include "kit/SetupDataLocal.h"
#include "support/TestDataFolder.h"
#include "support/WorkBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

namespace bz::test {
namespace {

namespace audio = bz::audio;

constexpr int kKitZero = 0;
constexpr int kSnare = 38;
constexpr int kSnareFrames = 11025;    // default kit, at 44100 Hz
constexpr int kSnareFramesZero = 5000; // kit 0
const int kNotes[] = {36, 38, 40, 42, 44, 46, 47, 49, 51, 56, 61};

// Kit 6 (the default) is the standard test kit, with kit 7 an alias of it;
// kit 0 plays the same notes with shorter samples, the other names alias it.
class KitFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        TestKit standard = standardTestKit(kitName(PluginProcess::kDefaultKit));
        standard.aliases.push_back(kitName(7));
        TestKit zero = standardTestKit(kitName(kKitZero));
        for (TestKey& key : zero.keys)
            for (TestLayer& layer : key.layers)
                for (TestChannel& channel : layer.channels)
                    if (key.note == kSnare) {
                        channel.left.resize(kSnareFramesZero);
                        channel.right.resize(kSnareFramesZero);
                    }
        for (int k = 1; k < kKitNameCount; ++k)
            if (k != PluginProcess::kDefaultKit && k != 7)
                zero.aliases.push_back(kitName(k));
        folder.addKit(std::move(standard));
        folder.addKit(std::move(zero));
        folder.addRhythm(standardTestRhythm());
        folder.write();
        folder.useConfig();
    }
    TestDataFolder folder;
};

::testing::Environment* const kFolder = ::testing::AddGlobalTestEnvironment(new KitFolder);

// The length of the newest voice of `note`, 0 when it has none.
int voiceLength(const PluginProcess& engine, int note) {
    int length = 0;
    for (const audio::Voice* v = engine.getVoices().firstVoice(); v != nullptr; v = v->next)
        if (v->note == note)
            length = v->length;
    return length;
}

void hit(PluginProcess& engine, int note) {
    engine.processMidiEvent(0, 0x90, static_cast<std::uint8_t>(note), 100);
}

void selectKit(PluginProcess& engine, int kit) {
    engine.setParameter(audio::kNaturalProcessed, kit >= 6 ? 1.0f : 0.0f);
    engine.setParameter(audio::kInstrument, (static_cast<float>(kit % 6) + 0.5f) / 6.0f);
}

// Runs blocks (at most a few seconds) until the newest kit request is in
// place; the exchange waits for them.
bool runUntilLoaded(PluginProcess& engine) {
    WorkBuffers block(64);
    for (int i = 0; i < 20000 && !engine.getLoader()->isLoaded(); ++i) {
        engine.process(nullptr, block.ptrs, 64, 0, 16);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return engine.getLoader()->isLoaded();
}

int framesAt(int frames, float rate) {
    return static_cast<int>(std::lround(frames * static_cast<double>(rate) / 44100.0));
}

TEST(KitStart, FirstBlockPlaysEveryKeyOfTheDefaultKit) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        PluginProcess engine;
        engine.setSampleRate(rate);
        engine.resume();
        for (int note : kNotes)
            hit(engine, note);
        WorkBuffers block(64);
        engine.process(nullptr, block.ptrs, 64, 0, 16);
        for (int note : kNotes)
            EXPECT_TRUE(engine.getVoices().hasNote(note)) << note;
        EXPECT_GT(block.peak(), 0.0);
        EXPECT_NEAR(voiceLength(engine, kSnare), framesAt(kSnareFrames, rate), 1);
    }
}

// A host that restores "Instrument" after setting the rate but before
// turning processing on gets that kit in its first block.
TEST(KitStart, RestoredInstrumentIsTheKitOfTheFirstBlock) {
    PluginProcess engine;
    engine.setSampleRate(44100.0f); // asks for the default kit
    selectKit(engine, kKitZero);
    engine.resume();
    hit(engine, kSnare);
    WorkBuffers block(64);
    engine.process(nullptr, block.ptrs, 64, 0, 16);
    EXPECT_EQ(voiceLength(engine, kSnare), kSnareFramesZero);
}

// The default request of the first block and a kit chosen on the host's
// thread at the same moment: the chosen kit always wins.
TEST(KitStartConcurrency, DefaultRequestNeverOverwritesAChosenKit) {
    for (int round = 0; round < 10; ++round) {
        PluginProcess engine;
        std::thread audioThread([&engine] {
            WorkBuffers block(64);
            for (int i = 0; i < 20; ++i)
                engine.process(nullptr, block.ptrs, 64, 0, 16);
        });
        selectKit(engine, kKitZero);
        audioThread.join();
        // Blocks ran: the exchange waits for the next ones.
        ASSERT_TRUE(runUntilLoaded(engine));
        WorkBuffers block(64);
        engine.process(nullptr, block.ptrs, 64, 0, 16);
        hit(engine, kSnare);
        engine.process(nullptr, block.ptrs, 64, 0, 16);
        EXPECT_EQ(voiceLength(engine, kSnare), kSnareFramesZero) << "round " << round;
    }
}

// After a rate change the kit plays at the new rate: a hit lasts as long as
// in an instance started at that rate.
TEST(KitStart, RateChangeAfterLoadingReloadsTheKit) {
    PluginProcess fresh;
    fresh.setSampleRate(48000.0f);
    fresh.resume();
    hit(fresh, kSnare);
    WorkBuffers block(64);
    fresh.process(nullptr, block.ptrs, 64, 0, 16);
    const int freshLength = voiceLength(fresh, kSnare);
    EXPECT_NEAR(freshLength, 12000, 1);

    PluginProcess engine;
    engine.setSampleRate(44100.0f);
    engine.resume();
    engine.process(nullptr, block.ptrs, 64, 0, 16);
    engine.suspend();
    engine.setSampleRate(48000.0f);
    engine.resume();
    hit(engine, kSnare);
    engine.process(nullptr, block.ptrs, 64, 0, 16);
    EXPECT_EQ(voiceLength(engine, kSnare), freshLength);
}

// Blocks at a real-time pace with a snare hit in each: a kit change drops
// hits only while the changed keys are exchanged, at most two blocks after
// the new kit is ready; a change to a kit that plays the same keys drops
// none.
TEST(KitStartConcurrency, KitChangeWhilePlayingDropsHitsForAtMostTwoBlocks) {
    constexpr int kFrames = 512;
    PluginProcess engine;
    engine.setSampleRate(44100.0f);
    engine.resume();
    SetupDataLocal& library = engine.getLoader()->getSetupData();
    WorkBuffers block(kFrames);
    const auto period = std::chrono::microseconds(kFrames * 1000000 / 44100);
    auto playUntilLoaded = [&](int& dropped, int& newLength) {
        dropped = 0;
        for (int i = 0; i < 2000; ++i) {
            const auto next = std::chrono::steady_clock::now() + period;
            const bool inExchange = library.isInExchange(kSnare);
            hit(engine, kSnare);
            engine.process(nullptr, block.ptrs, kFrames, 0, 16);
            if (inExchange)
                ++dropped;
            if (engine.getLoader()->isLoaded() && !library.isInExchange(kSnare) && i > 4) {
                // The next hit plays the new kit.
                hit(engine, kSnare);
                engine.process(nullptr, block.ptrs, kFrames, 0, 16);
                newLength = voiceLength(engine, kSnare);
                return true;
            }
            std::this_thread::sleep_until(next);
        }
        return false;
    };
    int dropped = 0;
    int length = 0;
    selectKit(engine, 7); // the same keys
    ASSERT_TRUE(playUntilLoaded(dropped, length));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(length, kSnareFrames);

    // Back and forth: at most two blocks once the loader thread gets the
    // processor (on a busy machine it may be late now and then).
    int fewest = 1000;
    for (int kit : {kKitZero, PluginProcess::kDefaultKit, kKitZero}) {
        selectKit(engine, kit);
        ASSERT_TRUE(playUntilLoaded(dropped, length));
        EXPECT_GE(dropped, 1);
        EXPECT_LE(dropped, 8);
        fewest = std::min(fewest, dropped);
        EXPECT_EQ(length, kit == kKitZero ? kSnareFramesZero : kSnareFrames);
    }
    EXPECT_LE(fewest, 2);
}

// The audio thread never waits for the hand-shake mutex: blocks go on while
// another thread holds it, and the exchange waiting meanwhile completes
// once it is free.
TEST(KitStartConcurrency, BlocksRunWhileTheHandshakeMutexIsHeld) {
    PluginProcess engine;
    engine.setSampleRate(44100.0f);
    engine.resume();
    KeyHandshake* record = nullptr;
    boost::mutex* mutex = nullptr;
    boost::condition_variable* condition = nullptr;
    engine.getLoader()->getSetupData().getSyncPointers(record, mutex, condition);

    selectKit(engine, kKitZero);
    mutex->lock();
    auto blocks = std::async(std::launch::async, [&engine] {
        WorkBuffers block(64);
        for (int i = 0; i < 500; ++i) {
            hit(engine, 36);
            engine.process(nullptr, block.ptrs, 64, 0, 16);
        }
    });
    const bool ran = blocks.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    mutex->unlock();
    ASSERT_TRUE(ran) << "a block waited for the mutex";
    blocks.get();

    EXPECT_TRUE(runUntilLoaded(engine));
}

// The built plug-in: opened and resumed at 44.1, 48 and 96 kHz, its first
// block sounds on every output pair, one per instrument.
TEST(KitStart, PluginPlaysTheWholeKitInItsFirstBlock) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        bz::host::PluginHost host;
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        host.start(rate, 64);
        for (int i = 0; i < audio::kInstrumentCount; ++i)
            host.setParameter(audio::instrumentParam(i, audio::kOffsetOut), (i + 0.5f) / 8.0f);
        std::vector<bz::host::MidiMessage> notes;
        for (int note : kNotes)
            notes.push_back({0, 0x90, static_cast<std::uint8_t>(note), 100});
        host.sendMidi(notes);
        WorkBuffers block(64);
        host.processDoubleReplacing(nullptr, block.ptrs, 64);
        for (int pair = 0; pair < 8; ++pair) {
            double peak = 0.0;
            for (double v : block.data[2 * pair])
                peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.0) << "pair " << pair;
        }
    }
}

} // namespace
} // namespace bz::test
