#pragma once
// A fixed-capacity queue that any number of threads push into and one
// thread (the audio thread) pops from, without locks: each cell carries a
// sequence number that tells producers and the consumer whose turn it is.
// Neither side ever waits; a push into a full queue fails.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace bz::audio {

template <typename T, std::size_t Capacity> class CommandQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                  "capacity must be a power of two");

  public:
    CommandQueue() {
        for (std::size_t i = 0; i < Capacity; ++i)
            cells[i].sequence.store(i, std::memory_order_relaxed);
    }

    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Appends `value`; false when the queue is full. Any thread.
    bool push(const T& value) {
        std::size_t pos = tail.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells[pos & kMask];
            const std::size_t seq = cell.sequence.load(std::memory_order_acquire);
            const auto diff = static_cast<std::intptr_t>(seq) - static_cast<std::intptr_t>(pos);
            if (diff == 0) {
                if (tail.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                    cell.value = value;
                    cell.sequence.store(pos + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                pos = tail.load(std::memory_order_relaxed);
            }
        }
    }

    // Takes the oldest value; false when the queue is empty. One consumer thread.
    bool pop(T& value) {
        const std::size_t pos = head.load(std::memory_order_relaxed);
        Cell& cell = cells[pos & kMask];
        const std::size_t seq = cell.sequence.load(std::memory_order_acquire);
        if (static_cast<std::intptr_t>(seq) - static_cast<std::intptr_t>(pos + 1) < 0)
            return false;
        value = cell.value;
        cell.sequence.store(pos + Capacity, std::memory_order_release);
        head.store(pos + 1, std::memory_order_relaxed);
        return true;
    }

  private:
    static constexpr std::size_t kMask = Capacity - 1;

    struct Cell {
        std::atomic<std::size_t> sequence{0};
        T value{};
    };

    std::array<Cell, Capacity> cells;
    alignas(64) std::atomic<std::size_t> tail{0};
    alignas(64) std::atomic<std::size_t> head{0};
};

} // namespace bz::audio
