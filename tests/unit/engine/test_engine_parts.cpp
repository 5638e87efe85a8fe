// The engine's small parts: the transport rule, the queue that hands
// parameter side effects to the audio thread, and the listener slot.
#include "engine/CommandQueue.h"
#include "engine/ListenerSlot.h"
#include "engine/Transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace bz::test {
namespace {

TEST(Transport, PlaySwitchAndHostTransportDecideWhetherTheRhythmRuns) {
    struct Step {
        bool play, host;
        bool runs;
    };
    // One timeline, evaluated in order (the rule keeps state).
    const Step steps[] = {
        {false, false, false}, // Play off: never runs
        {false, true, false},
        {true, true, true},   // Play on: runs at once
        {true, false, false}, // host stops: stops
        {true, false, false}, // and stays stopped with Play on
        {true, true, true},   // host starts again: runs
        {true, true, true},
        {false, true, false}, // Play off stops even with the host playing
        {true, true, true},   // Play on again
        {true, false, false},
        {false, false, false}, // Play toggled off and on restarts on the internal clock
        {true, false, true},
    };
    audio::Transport transport;
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(transport.update(s.play, s.host), s.runs) << "step " << i;
        ++i;
    }
}

TEST(CommandQueue, KeepsOrderAndRefusesWhenFull) {
    audio::CommandQueue<int, 4> queue;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.push(i));
    EXPECT_FALSE(queue.push(99));
    int v = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(queue.pop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(queue.pop(v));
    EXPECT_TRUE(queue.push(7)); // wraps around
    ASSERT_TRUE(queue.pop(v));
    EXPECT_EQ(v, 7);
}

TEST(CommandQueue, TwoProducersOneConsumerLoseNothingAndKeepEachProducersOrder) {
    constexpr int kPerProducer = 200000;
    audio::CommandQueue<int, 64> queue;
    auto produce = [&queue](int tag) {
        for (int i = 0; i < kPerProducer; ++i)
            while (!queue.push(tag * kPerProducer + i))
                std::this_thread::yield();
    };
    std::thread a(produce, 0);
    std::thread b(produce, 1);
    int next[2] = {0, 0};
    int received = 0;
    bool ordered = true;
    while (received < 2 * kPerProducer) {
        int v;
        if (!queue.pop(v)) {
            std::this_thread::yield();
            continue;
        }
        const int tag = v / kPerProducer;
        ordered = ordered && v % kPerProducer == next[tag];
        next[tag] = v % kPerProducer + 1;
        ++received;
    }
    a.join();
    b.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(next[0], kPerProducer);
    EXPECT_EQ(next[1], kPerProducer);
}

struct CountingListener : biz::brenzo::util::BZEventListener {
    void onEvent(int, int, double) override { ++doubles; }
    void onEvent(int, int, int) override { ++ints; }
    std::atomic<int> doubles{0};
    std::atomic<int> ints{0};
};

TEST(ListenerSlot, ClearingWaitsForANotificationInProgress) {
    audio::ListenerSlot slot;
    slot.notify([](auto& l) { l.onEvent(1, 0, 0.5); }); // no listener: nothing
    auto* listener = new CountingListener();
    slot.set(listener);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        while (!stop.load())
            slot.notify([](auto& l) { l.onEvent(1, 0, 0.5); });
    });
    while (listener->doubles.load() < 1000)
        std::this_thread::yield();
    slot.set(nullptr);
    const int seen = listener->doubles.load();
    delete listener; // safe: no notification can still be using it
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop.store(true);
    audio.join();
    EXPECT_GE(seen, 1000);
    EXPECT_EQ(slot.get(), nullptr);
}

} // namespace
} // namespace bz::test
