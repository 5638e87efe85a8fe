#pragma once
// Shared pieces of the kit-loading tests: a set of small kits written to a
// temporary data folder, a stand-in for the audio thread's side of the key
// hand-shake, and checks of the loaded state.
#include "data/AudioStream.h"
#include "data/Thread.h"
#include "kit/SetupDataLocal.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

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

// Plays the audio thread's part of the hand-shake: acknowledges a published
// key, as the engine does at the start of a block. Either driven step by
// step by the test, or free-running on a thread of its own.
class AudioSide {
  public:
    explicit AudioSide(bz::SetupDataLocal& setup) {
        setup.getSyncPointers(record_, mutex_, condition_);
    }
    ~AudioSide() { stop(); }

    // Acknowledges the key in progress if one waits; true when it did.
    bool serveOnce() {
        boost::lock_guard<boost::mutex> lock(*mutex_);
        if (record_->keyInProgress == -1 || !record_->pending)
            return false;
        acks_.push_back(record_->keyInProgress);
        record_->pending = false;
        condition_->notify_one();
        return true;
    }

    // True once `key` is published and waits for acknowledgement.
    bool waitPublished(int key, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            {
                boost::lock_guard<boost::mutex> lock(*mutex_);
                if (record_->keyInProgress == key && record_->pending)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // Acknowledges keys first..last in order, each once it is published.
    bool acknowledge(int first, int last) {
        for (int key = first; key <= last; ++key)
            if (!waitPublished(key) || !serveOnce())
                return false;
        return true;
    }

    // Serves every published key from a thread of its own until stop().
    void start() {
        running_ = true;
        thread_ = std::thread([this] {
            while (running_.load()) {
                serveOnce();
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    }
    void stop() {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }

    bz::KeyHandshake record() const {
        boost::lock_guard<boost::mutex> lock(*mutex_);
        return *record_;
    }
    // Keys acknowledged so far, in order. Read while the side is stopped.
    const std::vector<int>& acks() const { return acks_; }
    boost::mutex& mutex() { return *mutex_; }
    bz::KeyHandshake& unguardedRecord() { return *record_; }
    boost::condition_variable& condition() { return *condition_; }

  private:
    bz::KeyHandshake* record_ = nullptr;
    boost::mutex* mutex_ = nullptr;
    boost::condition_variable* condition_ = nullptr;
    std::vector<int> acks_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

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

inline boost::shared_ptr<bz::Map> mapOf(const bz::SetupDataLocal& setup, const std::string& name) {
    return setup.getMapData()->findMap(name);
}

inline boost::shared_ptr<bz::Channel> channelOf(const bz::SetupDataLocal& setup,
                                                const std::string& file) {
    return setup.getKitData()->getChannels().at(file);
}

// Every slot of "active" holds the same key object as the kit's map.
inline void expectActiveIs(const bz::SetupDataLocal& setup, const std::string& kit) {
    auto active = mapOf(setup, bz::SetupDataLocal::kActiveMap);
    auto map = mapOf(setup, kit);
    for (int key = 0; key < bz::Map::kKeyCount; ++key)
        EXPECT_EQ(active->keys[key].get(), map->keys[key].get()) << "slot " << key;
}

// Usage counts equal the entries of "active", a channel holds a stream
// exactly while in use (apart from `failed` files, which keep their empty
// stream), and the memory total is the size of the streams in use.
inline void expectConsistent(const bz::SetupDataLocal& setup,
                             const std::set<std::string>& failed = {}) {
    std::map<std::string, int> uses;
    for (int key = 0; key < bz::Map::kKeyCount; ++key) {
        bz::ChannelList channels;
        setup.getChannels(bz::SetupDataLocal::kActiveMap, key, channels);
        for (const auto& channel : channels)
            ++uses[channel->fileName];
    }
    std::uint64_t memory = 0;
    for (const auto& [file, channel] : setup.getKitData()->getChannels()) {
        EXPECT_EQ(channel->usage.count(), uses[file]) << file;
        if (failed.count(file) == 0) {
            EXPECT_EQ(channel->stream != nullptr, channel->usage.count() > 0) << file;
        }
        if (channel->usage.count() > 0 && channel->stream)
            memory += channel->stream->getSize();
    }
    EXPECT_EQ(setup.getMemoryTotal(), memory);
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
