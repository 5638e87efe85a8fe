// The audio thread allocates nothing once warm: dense MIDI, the rhythm, the
// momentary buttons, the limiter and a kit change, through the plug-in's
// own entry points.
#include "AllocationCounter.h"
#include "EventList.h"
#include "integration/enginehost/EngineHostFixture.h"

#include <random>

namespace bz::test {
namespace {

class NoAllocation : public ::testing::Test {
  protected:
    static constexpr int kFrames = 256;

    void SetUp() override {
        if (!KDR_COUNT_ALLOCATIONS)
            GTEST_SKIP() << "the sanitizer's allocator is not counted";
        ASSERT_TRUE(startTestEngine(host, false));
        for (int c = 0; c < 16; ++c) {
            buffers[c].assign(4 * kFrames, 0.0f);
            outputs[c] = buffers[c].data();
        }
    }

    // One block of dense playing; returns the allocations the plug-in made
    // in its two entry points.
    long block(std::mt19937& random, int frames = kFrames) {
        static const int notes[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61, kFullScaleNote};
        std::vector<bz::host::MidiMessage> messages;
        for (int i = 0; i < 12; ++i)
            messages.push_back({static_cast<std::int32_t>(random() % frames), 0x90,
                                static_cast<std::uint8_t>(notes[random() % 11]),
                                static_cast<std::uint8_t>(1 + random() % 127)});
        if (random() % 8 == 0) // sustain pedal down and up again
            messages.push_back({0, 0xB0, 64, static_cast<std::uint8_t>(random() % 2 ? 127 : 0)});
        EventList events(messages);
        AEffect* effect = host.effect();
        resetAllocationCount();
        setCountingAllocations(true);
        effect->dispatcher(effect, effProcessEvents, 0, 0, events.get(), 0.0f);
        effect->processReplacing(effect, nullptr, outputs, frames);
        setCountingAllocations(false);
        host.advance(frames);
        return countedAllocations();
    }

    // Presses what the engine acts on inside its block.
    void pressButtons(std::mt19937& random) {
        if (random() % 16 == 0)
            host.setParameter(audio::kAccent, 1.0f);
        if (random() % 16 == 0)
            host.setParameter(audio::instrumentParam(random() % 8, audio::kOffsetPlay), 1.0f);
        if (random() % 32 == 0)
            host.setParameter(audio::kFill, 1.0f);
        if (random() % 64 == 0)
            host.setParameter(audio::kSubRhythm, (random() % 24) / 23.0f);
    }

    bz::host::PluginHost host;
    std::vector<float> buffers[16];
    float* outputs[16];
};

TEST_F(NoAllocation, DensePlayingAllocatesNothingOnTheAudioThreadOnceWarm) {
    std::mt19937 random(11);
    // Counting sees the plug-in's allocations: a block longer than any
    // before grows its buffers.
    EXPECT_GT(block(random, 2 * kFrames), 0) << "allocations inside the plug-in are counted";

    host.setParameter(audio::kPlay, 1.0f);
    host.setParameter(audio::kHumanize, 0.5f);
    host.setPlaying(true);
    for (int i = 0; i < 1000; ++i) { // warm-up: about 6 s
        pressButtons(random);
        block(random);
    }
    long total = 0;
    int blocksWithAllocations = 0;
    for (int i = 0; i < 2000; ++i) { // about 12 s
        pressButtons(random);
        if (i == 500)
            host.setParameter(audio::kInstrument, 0.5f); // another kit name
        if (i == 900)
            host.setPlaying(false);
        const long n = block(random);
        total += n;
        blocksWithAllocations += n > 0;
    }
    EXPECT_EQ(total, 0) << blocksWithAllocations << " blocks allocated";
}

} // namespace
} // namespace bz::test
