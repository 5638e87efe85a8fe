#pragma once
// Loading kits in tests: a stand-in for the audio thread's side of the key
// hand-shake, and checks of the state a load leaves behind.
#include "data/AudioStream.h"
#include "kit/SetupDataLocal.h"

#include <gtest/gtest.h>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kdrtest {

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

inline boost::shared_ptr<bz::Map> mapOf(const bz::SetupDataLocal& setup, const std::string& name) {
    return setup.getMapData()->findMap(name);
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

} // namespace kdrtest
