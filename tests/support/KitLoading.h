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
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kdrtest {

// Plays the audio thread's part of the hand-shake: tells the loader that
// blocks run and acknowledges a published exchange, as the engine does.
// Either driven step by step by the test, or free-running on a thread of
// its own.
class AudioSide {
  public:
    explicit AudioSide(bz::SetupDataLocal& setup) : setup_(setup) {
        setup.getSyncPointers(record_, mutex_, condition_);
        setRunning(true);
    }
    ~AudioSide() { stop(); }

    // Whether blocks run; with false the loader exchanges without waiting.
    void setRunning(bool running) {
        {
            boost::lock_guard<boost::mutex> lock(*mutex_);
            record_->audioRunning = running;
        }
        condition_->notify_all();
    }

    // Acknowledges the exchange published, if one waits; true when it did.
    bool serveOnce() {
        boost::lock_guard<boost::mutex> lock(*mutex_);
        if (record_->keyInProgress == -1 || !record_->pending)
            return false;
        acks_.push_back(record_->keys);
        record_->pending = false;
        condition_->notify_one();
        return true;
    }

    // True once an exchange is published and waits for acknowledgement.
    bool waitPublished(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            {
                boost::lock_guard<boost::mutex> lock(*mutex_);
                if (record_->keyInProgress != -1 && record_->pending)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // Serves every published exchange from a thread of its own until stop().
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
    // The key sets acknowledged so far, in order. Read while the side is stopped.
    const std::vector<bz::KeySet>& acks() const { return acks_; }
    boost::mutex& mutex() { return *mutex_; }
    bz::KeyHandshake& unguardedRecord() { return *record_; }
    boost::condition_variable& condition() { return *condition_; }
    bz::SetupDataLocal& setup() { return setup_; }

  private:
    bz::SetupDataLocal& setup_;
    bz::KeyHandshake* record_ = nullptr;
    boost::mutex* mutex_ = nullptr;
    boost::condition_variable* condition_ = nullptr;
    std::vector<bz::KeySet> acks_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// The keys of a list as a set.
inline bz::KeySet keySet(std::initializer_list<int> keys) {
    bz::KeySet set;
    for (int key : keys)
        set.add(key);
    return set;
}

inline std::string keysText(const bz::KeySet& set) {
    std::string text;
    set.forEach([&text](int key) { text += std::to_string(key) + " "; });
    return text;
}

inline boost::shared_ptr<bz::Map> mapOf(const bz::SetupDataLocal& setup, const std::string& name) {
    return setup.getMapData()->findMap(name);
}

// Every slot of "active" holds the key object of the kit's map, or one that
// plays the same.
inline void expectActiveIs(const bz::SetupDataLocal& setup, const std::string& kit) {
    auto active = mapOf(setup, bz::SetupDataLocal::kActiveMap);
    auto map = mapOf(setup, kit);
    for (int key = 0; key < bz::Map::kKeyCount; ++key)
        EXPECT_TRUE(bz::Key::playSame(active->keys[key].get(), map->keys[key].get()))
            << "slot " << key;
}

// Usage counts equal the entries of "active", a channel holds a stream
// exactly while in use (apart from `failed` files, which have none), the
// memory total is the size of the streams in use, and the instrument of
// every slot is that of the kit model.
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
        } else {
            EXPECT_FALSE(channel->stream) << file;
        }
        if (channel->usage.count() > 0 && channel->stream)
            memory += channel->stream->getSize();
    }
    EXPECT_EQ(setup.getMemoryTotal(), memory);
    for (int key = 0; key < bz::Map::kKeyCount; ++key) {
        std::vector<std::uint32_t> types;
        setup.getType(bz::SetupDataLocal::kActiveMap, key, types);
        EXPECT_EQ(setup.getActiveType(key), types.empty() ? 0u : types.front()) << "slot " << key;
    }
}

} // namespace kdrtest
