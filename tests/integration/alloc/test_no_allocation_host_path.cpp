// The whole process call path allocates nothing once warm: event lists,
// blocks of every size up to the largest seen, both precisions, while
// another thread automates parameters (only the audio thread is counted).
#include "AllocationCounter.h"
#include "EventList.h"
#include "integration/enginehost/EngineHostFixture.h"

#include <atomic>
#include <random>
#include <thread>

namespace bz::test {
namespace {

constexpr int kMaxBlock = 4096;

// `count` note-ons at the block's start, or none.
EventList noteOns(int count, std::mt19937& random) {
    static const int notes[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61};
    std::vector<bz::host::MidiMessage> messages;
    for (int i = 0; i < count; ++i)
        messages.push_back({0, 0x90, static_cast<std::uint8_t>(notes[random() % 10]),
                            static_cast<std::uint8_t>(1 + random() % 127)});
    return EventList(messages);
}

class NoAllocationHostPath : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!KDR_COUNT_ALLOCATIONS)
            GTEST_SKIP() << "the sanitizer's allocator is not counted";
        ASSERT_TRUE(startTestEngine(host, false));
        for (int c = 0; c < 16; ++c) {
            floats[c].assign(kMaxBlock, 0.0f);
            doubles[c].assign(kMaxBlock, 0.0);
            floatOut[c] = floats[c].data();
            doubleOut[c] = doubles[c].data();
        }
    }

    // One block of `frames` with `events` first; the allocations counted.
    long block(EventList& events, int frames, bool doublePrecision) {
        AEffect* effect = host.effect();
        resetAllocationCount();
        setCountingAllocations(true);
        effect->dispatcher(effect, effProcessEvents, 0, 0, events.get(), 0.0f);
        if (doublePrecision)
            effect->processDoubleReplacing(effect, nullptr, doubleOut, frames);
        else
            effect->processReplacing(effect, nullptr, floatOut, frames);
        setCountingAllocations(false);
        host.advance(frames);
        return countedAllocations();
    }

    bz::host::PluginHost host;
    std::vector<float> floats[16];
    std::vector<double> doubles[16];
    float* floatOut[16];
    double* doubleOut[16];
};

TEST_F(NoAllocationHostPath, AnyBlockSizeEitherPrecisionWithAutomationOnAnotherThread) {
    std::mt19937 random(5);
    EventList none = noteOns(0, random), flood = noteOns(48, random);
    host.setParameter(audio::kPlay, 1.0f);

    // Warm-up: the largest block in both precisions, and the densest playing
    // of the run (a flood every tenth of a second) for four seconds.
    block(none, kMaxBlock, false);
    block(none, kMaxBlock, true);
    auto run = [&](double seconds, long& total, int& blocks) {
        double clock = 0.0, nextFlood = 0.0;
        while (clock < seconds) {
            const int frames = 1 + static_cast<int>(random() % kMaxBlock);
            const bool withFlood = clock >= nextFlood;
            if (withFlood)
                nextFlood += 0.1;
            const long n = block(withFlood ? flood : none, frames, random() % 2 == 0);
            total += n;
            blocks += n > 0;
            clock += frames / 44100.0;
        }
    };
    long warmTotal = 0;
    int warmBlocks = 0;
    run(4.0, warmTotal, warmBlocks);

    std::atomic<bool> stop{false};
    std::thread automation([&] {
        std::mt19937 rng(9);
        while (!stop.load()) {
            const int index = static_cast<int>(rng() % audio::kParamCount);
            if (index != audio::kInstrument && index != audio::kNaturalProcessed &&
                index != audio::kAbout)
                host.setParameter(index, static_cast<float>(rng() % 1000) / 999.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    long total = 0;
    int blocksWithAllocations = 0;
    run(20.0, total, blocksWithAllocations);
    stop = true;
    automation.join();
    EXPECT_EQ(total, 0) << blocksWithAllocations << " blocks allocated";
}

} // namespace
} // namespace bz::test
