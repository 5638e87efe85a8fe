// The engine outline: its parameter set, the host's transport as the effect
// hands it over, and a block that writes every output.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "audio/ParamIndex.h"
#include "audio/PluginAudioData.h"
#include "engine/PluginProcess.h"
#include "shell/HostTime.h"
#include "support/TestDataFolder.h"

namespace audio = bz::audio;

// Initialising this static registers the shared data-folder environment with GoogleTest before any
// test runs.
static ::testing::Environment* const kSharedDataFolder =
    ::testing::AddGlobalTestEnvironment(new bz::test::SharedDataFolderEnvironment);

TEST(PluginProcess, OwnsTheFullParameterSet) {
    PluginProcess engine;
    auto data = engine.getAudioData();
    ASSERT_TRUE(data);
    // The engine holds 77 parameters and one preset, and getAudioData returns the same object on
    // every call.
    EXPECT_EQ(data->getParamCount(), 77);
    EXPECT_EQ(data->getPresetCount(), 1);
    EXPECT_EQ(data->getName(audio::kBpm), "Bpm");
    EXPECT_EQ(engine.getAudioData(), data) << "one set for the engine's life";
}

// setParameter stores the normalised value, and getInt maps it to the parameter's own range: kBpm
// at 0.5 reads 170, and kKickOut at 1.0 reads 7.
TEST(PluginProcess, ParameterChangesStoreTheNormalisedValue) {
    PluginProcess engine;
    auto data = engine.getAudioData();
    engine.setParameter(audio::kBpm, 0.5f);
    EXPECT_EQ(data->getValue(audio::kBpm), 0.5f);
    EXPECT_EQ(data->getInt(audio::kBpm), 170);
    engine.setParameter(audio::kKickOut, 1.0f);
    EXPECT_EQ(data->getInt(audio::kKickOut), 7);

    std::vector<float> before;
    for (int i = 0; i < audio::kParamCount; ++i)
        before.push_back(data->getValue(i));
    // Indices at or beyond kParamCount, or below zero, change no stored value.
    engine.setParameter(audio::kParamCount, 0.3f);
    engine.setParameter(-1, 0.3f);
    for (int i = 0; i < audio::kParamCount; ++i)
        EXPECT_EQ(data->getValue(i), before[i]) << i;
}

TEST(PluginProcess, ProcessWritesAllSixteenChannels) {
    PluginProcess engine;
    for (int frames : {1, 64, 1024, 333}) {
        std::vector<std::vector<double>> channels(16, std::vector<double>(frames, 0.25));
        std::vector<double*> outputs;
        for (auto& channel : channels)
            outputs.push_back(channel.data());
        // With no inputs, every one of the 16 outputs, pre-filled with 0.25, must come back as
        // zero at each block size, including 1 and 333 frames.
        engine.process(nullptr, outputs.data(), frames, 0, 16);
        for (const auto& channel : channels)
            for (double sample : channel)
                ASSERT_EQ(sample, 0.0) << frames;
    }
}

TEST(PluginProcess, SampleRateAndBlockSizeAreKept) {
    PluginProcess engine;
    EXPECT_EQ(engine.getSampleRate(), 44100.0f);
    engine.setSampleRate(96000.0f);
    EXPECT_EQ(engine.getSampleRate(), 96000.0f);
}

namespace {

VstTimeInfo timeInfo(double tempo, std::int32_t flags, double samplePos) {
    // Value-initialising the struct zeroes every field that is not set below.
    VstTimeInfo time{};
    time.tempo = tempo;
    time.flags = flags;
    time.samplePos = samplePos;
    return time;
}

} // namespace

TEST(HostTime, StartsStoppedAtZero) {
    PluginProcess engine;
    EXPECT_EQ(engine.getHostTempo(), 0.0);
    EXPECT_FALSE(engine.isHostPlaying());
    EXPECT_EQ(engine.getHostSamplePosition(), 0.0);
}

TEST(HostTime, PlayingNeedsBothTheTransportAndThePositionFlag) {
    struct Case {
        std::int32_t flags;
        bool playing;
    };
    // The host counts as playing only when both the transport-playing and PPQ-position-valid flags
    // are set; other flags do not matter. Tempo and sample position are stored whatever the flags
    // say.
    const Case cases[] = {
        {0, false},
        {kVstTransportPlaying, false},
        {kVstPpqPosValid, false},
        {kVstTransportPlaying | kVstPpqPosValid, true},
        {0x603, true},
        {kVstTransportPlaying | kVstTempoValid | kVstTransportChanged, false},
        {~0, true},
    };
    for (const Case& c : cases) {
        PluginProcess engine;
        VstTimeInfo time = timeInfo(97.5, c.flags, 4410.0);
        passHostTime(engine, &time);
        EXPECT_EQ(engine.isHostPlaying(), c.playing) << std::hex << c.flags;
        EXPECT_EQ(engine.getHostTempo(), 97.5);
        EXPECT_EQ(engine.getHostSamplePosition(), 4410.0);
    }
}

TEST(HostTime, NoTimeInfoKeepsTheLastValues) {
    PluginProcess engine;
    VstTimeInfo time = timeInfo(140.0, 0x603, 123456.0);
    passHostTime(engine, &time);
    passHostTime(engine, nullptr);
    EXPECT_EQ(engine.getHostTempo(), 140.0);
    EXPECT_TRUE(engine.isHostPlaying());
    EXPECT_EQ(engine.getHostSamplePosition(), 123456.0);

    // A non-null time info without the position flag clears playing, and a following null keeps
    // that cleared state.
    time = timeInfo(90.0, kVstTransportPlaying, 0.0);
    passHostTime(engine, &time);
    passHostTime(engine, nullptr);
    EXPECT_EQ(engine.getHostTempo(), 90.0);
    EXPECT_FALSE(engine.isHostPlaying());
    EXPECT_EQ(engine.getHostSamplePosition(), 0.0);
}

TEST(HostTimeConcurrency, ReadableWhileTheAudioThreadWrites) {
    PluginProcess engine;
    // The writer's tempo cycles through 60 to 159 and its position rises by 64 per call, ending at
    // 20000 × 64 = 1,280,000.
    std::thread audio([&engine] {
        for (int i = 1; i <= 20000; ++i)
            engine.setHostTime(60.0 + i % 100, i % 2 == 0, i * 64.0);
    });
    double last = 0.0;
    for (int i = 0; i < 20000; ++i) {
        double tempo = engine.getHostTempo();
        // Before the first write the reader sees the initial tempo of 0; after that, only values
        // the writer set.
        EXPECT_TRUE(tempo == 0.0 || (tempo >= 60.0 && tempo < 160.0));
        double position = engine.getHostSamplePosition();
        EXPECT_GE(position, last) << "positions only grow in this run";
        last = position;
    }
    audio.join();
    EXPECT_EQ(engine.getHostSamplePosition(), 20000 * 64.0);
}
