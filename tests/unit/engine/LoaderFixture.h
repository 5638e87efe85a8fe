#pragma once
// Shared pieces of the kit-loading tests: a set of small kits written to a
// temporary data folder, a recorder of memory notifications and waiting
// helpers (the audio side of the hand-shake and the checks of the loaded
// state are in support/KitLoading.h).
#include "engine/Thread.h"
#include "kit/SetupDataLocal.h"
#include "support/KitLoading.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace loadertest {

// Kits sharing files:
//   A: 36 kick, 38 snare, 42 hat twice, 49 shared, 51 shared, 60 x
//   B: 36 kick, 42 hat, 49 shared, 60 y, 61 x              (no 38, no 51)
//   C: 36 kick-c, 40 c40, 60 c60
//   R: 42 hat three times
//   Broken: 36 kick, fresh, gone (gone has no files), 70 late
//   NoMap: a kit without a key map
inline kdrtest::TestKit standardKits() {
    kdrtest::TestKit kits;
    kits.kit("A")
        .key(36, {"kick"}, 1)
        .key(38, {"snare"}, 2)
        .key(42, {"hat", "hat"}, 4)
        .key(49, {"shared"}, 6)
        .key(51, {"shared"}, 5)
        .key(60, {"x"}, 7);
    kits.kit("B")
        .key(36, {"kick"}, 1)
        .key(42, {"hat"}, 4)
        .key(49, {"shared"}, 6)
        .key(60, {"y"}, 7)
        .key(61, {"x"}, 8);
    kits.kit("C").key(36, {"kick-c"}, 1).key(40, {"c40"}, 3).key(60, {"c60"}, 7);
    kits.kit("R").key(42, {"hat", "hat", "hat"}, 4);
    kits.kit("Broken").key(36, {"kick", "fresh", "gone"}, 1).key(70, {"late"}, 8);
    kits.kit("NoMap", false).key(36, {"kick"}, 1);
    kits.missing("gone");
    return kits;
}

using kdrtest::AudioSide;
using kdrtest::expectActiveIs;
using kdrtest::expectConsistent;
using kdrtest::mapOf;

// Records the memory notifications (2, 0, total).
class RecordingListener : public biz::brenzo::util::BZEventListener {
  public:
    void onEvent(int type, int index, double value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        other_.push_back({type, index, value});
    }
    void onEvent(int type, int index, int value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (type == 2 && index == 0)
            totals_.push_back(value);
        else
            other_.push_back({type, index, double(value)});
    }
    std::vector<int> totals() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return totals_;
    }
    std::size_t others() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return other_.size();
    }

  private:
    struct Event {
        int type;
        int index;
        double value;
    };
    mutable std::mutex mutex_;
    std::vector<int> totals_;
    std::vector<Event> other_;
};

inline boost::shared_ptr<bz::Channel> channelOf(const bz::SetupDataLocal& setup,
                                                const std::string& file) {
    return setup.getKitData()->getChannels().at(file);
}

// Waits (polling) until `done` is true; false after the limit.
template <class Predicate>
bool eventually(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Joins the held thread; false when it has not ended within the limit (it
// is then left running, so a failing test does not hang).
inline bool joinWithin(const bz::Thread& holder,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto thread = holder.getThread();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread joiner([thread, done] {
        thread->join();
        *done = true;
    });
    if (!eventually([&] { return done->load(); }, limit)) {
        joiner.detach();
        return false;
    }
    joiner.join();
    return true;
}

} // namespace loadertest
