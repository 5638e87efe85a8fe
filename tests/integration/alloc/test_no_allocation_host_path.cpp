// The whole process call path allocates nothing once warm: event lists,
// blocks of every size up to the largest seen, both precisions, while
// another thread automates parameters (only the audio thread is counted).
#include "AllocationCounter.h"
#include "integration/enginehost/EngineHostFixture.h"

#include <atomic>
#include <random>
#include <thread>

namespace bz::test {
namespace {

constexpr int kMaxBlock = 4096;

// Event lists built before counting starts: `count` note-ons, or none.
struct ReadyEvents {
    ReadyEvents(int count, std::mt19937& random)
        : midi(static_cast<std::size_t>(count)),
          storage(sizeof(VstEvents) + static_cast<std::size_t>(count) * sizeof(VstEvent*)) {
        static const int notes[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61};
        auto* events = reinterpret_cast<VstEvents*>(storage.data());
        events->numEvents = count;
        for (int i = 0; i < count; ++i) {
            midi[i] = VstMidiEvent{};
            midi[i].type = kVstMidiType;
            midi[i].byteSize = sizeof(VstMidiEvent);
            midi[i].deltaFrames = 0;
            midi[i].midiData[0] = static_cast<char>(0x90);
            midi[i].midiData[1] = static_cast<char>(notes[random() % 10]);
            midi[i].midiData[2] = static_cast<char>(1 + random() % 127);
            events->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        }
    }
    VstEvents* get() { return reinterpret_cast<VstEvents*>(storage.data()); }

    std::vector<VstMidiEvent> midi;
    std::vector<unsigned char> storage;
};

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
    long block(ReadyEvents& events, int frames, bool doublePrecision) {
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
    ReadyEvents none(0, random), flood(48, random);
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
