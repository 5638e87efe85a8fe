// The real engine in-process: events to the editor's listener (meters,
// tempo in use) and pattern choices handed to the audio thread.
#include "audio/ParamIndex.h"
#include "audio/PluginAudioData.h"
#include "engine/PluginProcess.h"
#include "support/TestDataFolder.h"
#include "support/WorkBuffers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace bz::test {
namespace {

namespace audio = bz::audio;

::testing::Environment* const kData =
    ::testing::AddGlobalTestEnvironment(new SharedDataFolderEnvironment);

struct Event {
    int type, index;
    double value;
};

struct RecordingListener : biz::brenzo::util::BZEventListener {
    void onEvent(int type, int index, double value) override {
        events.push_back({type, index, value});
    }
    void onEvent(int type, int index, int value) override {
        events.push_back({type, index, static_cast<double>(value)});
    }
    std::vector<Event> of(int type) const {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.type == type)
                found.push_back(e);
        return found;
    }
    std::vector<Event> events;
};

class EngineEvents : public ::testing::Test {
  protected:
    void process(int frames = 64) { engine.process(nullptr, work.ptrs, frames, 0, 16); }
    double peak() const { return work.peak(); }
    // Runs blocks until a probe on the kit's highest note sounds.
    bool waitForKit() {
        engine.setSampleRate(44100.0f);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
            if (i % 16 == 0)
                engine.noteOn(0, 61, 100, 0);
            process();
            if (peak() > 0.0) {
                for (int k = 0; k < 200; ++k)
                    process(); // the probe rings out
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }
    void set(int index, float value) { engine.setParameter(index, value); }

    PluginProcess engine;
    RecordingListener listener;
    WorkBuffers work{512};
};

TEST_F(EngineEvents, MetersTellOneMinusPeakDecibelsOver40EveryBlock) {
    set(audio::kLimiterOnOff, 0.0f);
    ASSERT_TRUE(waitForKit());
    engine.setListener(&listener);
    process(); // silence
    set(audio::kMasterVolume, 0.1f);
    set(audio::kPerc1Volume, 1.0f);
    engine.noteOn(0, kFullScaleNote, 127, 0); // full scale × 0.1: −20 dB
    process();
    engine.setListener(nullptr);
    process();
    const std::vector<Event> meters = listener.of(1);
    ASSERT_EQ(meters.size(), 4u);
    EXPECT_EQ(meters[0].index, 0);
    EXPECT_EQ(meters[1].index, 1);
    EXPECT_EQ(meters[0].value, -std::numeric_limits<double>::infinity());
    EXPECT_NEAR(meters[2].value, 0.5, 1e-5);
    EXPECT_EQ(meters[3].index, 1);
    EXPECT_NEAR(meters[3].value, 0.5, 1e-5);
}

TEST_F(EngineEvents, TempoInUseIsToldOnceForEachChange) {
    engine.setListener(&listener);
    set(audio::kInternalBpm, 1.0f);
    set(audio::kBpm, (140.0f - 20.0f) / 300.0f);
    set(audio::kPlay, 1.0f);
    process();
    process();
    set(audio::kBpm, (100.0f - 20.0f) / 300.0f);
    process();
    set(audio::kInternalBpm, 0.0f); // the host's tempo
    engine.setHostTime(97.5, false, 0.0);
    process();
    process();
    set(audio::kPlay, 0.0f); // stopped: the tempo is not read
    engine.setHostTime(60.0, false, 0.0);
    process();
    engine.setListener(nullptr);
    const std::vector<Event> tempi = listener.of(3);
    ASSERT_EQ(tempi.size(), 3u);
    EXPECT_EQ(tempi[0].value, 140.0);
    EXPECT_EQ(tempi[1].value, 100.0);
    EXPECT_EQ(tempi[2].value, 97.5);
}

TEST_F(EngineEvents, PatternChoicesBeyondTheLibraryAreClampedToIt) {
    // Each rhythm of the test library has one variation and one fill.
    set(audio::kRhythm, 1.0f);    // rhythm 35
    set(audio::kSubRhythm, 1.0f); // variation 23
    set(audio::kSubAttack, 1.0f); // fill 23
    process();
    const Rhythm& only = engine.getRhythms().at(35);
    EXPECT_EQ(engine.getPatternPlayer().getCurrentPattern(), &only.variations.patterns[0]);
    set(audio::kPlay, 1.0f);
    set(audio::kFill, 1.0f);
    for (int i = 0; i < 100; ++i)
        process(512);
    EXPECT_TRUE(engine.getPatternPlayer().getCurrentPattern() == &only.fills.patterns[0] ||
                engine.getPatternPlayer().getCurrentPattern() == &only.variations.patterns[0]);
}

TEST_F(EngineEvents, PatternChoicesFromAnotherThreadArriveInOrder) {
    // Many changes from a parameter thread while the audio thread runs:
    // nothing is lost and the last one holds once the blocks caught up.
    std::thread parameters([this] {
        for (int i = 0; i < 5000; ++i) {
            set(audio::kRhythm, (i % 36) / 35.0f);
            set(audio::kSubRhythm, (i % 24) / 23.0f);
        }
        set(audio::kRhythm, 0.0f);
    });
    for (int i = 0; i < 2000; ++i)
        process();
    parameters.join();
    process();
    EXPECT_EQ(engine.getPatternPlayer().getRhythmIndex(), 0);
}

TEST_F(EngineEvents, MomentaryButtonsActOncePerPressWhateverTheHostRepeats) {
    // A host's automation lane holds each button down for ten blocks, lets
    // it go and presses it again: two presses, two actions.
    const int buttons[] = {audio::kAccent, audio::kFill,
                           audio::instrumentParam(0, audio::kOffsetPlay),
                           audio::instrumentParam(7, audio::kOffsetPlay)};
    const auto& params = *engine.getAudioData();
    engine.setHostTime(120.0, false, 0.0);
    set(audio::kPlay, 1.0f); // "Fill" acts while the rhythm runs
    for (const int button : buttons) {
        SCOPED_TRACE(button);
        int actions = 0;
        for (const float lane : {1.0f, 0.0f, 1.0f}) {
            for (int block = 0; block < 10; ++block) {
                set(button, lane);
                const bool armed = params.getInt(button) == 1;
                process(512);
                actions += armed && params.getInt(button) == 0;
            }
        }
        EXPECT_EQ(actions, 2);
    }
}

} // namespace
} // namespace bz::test
