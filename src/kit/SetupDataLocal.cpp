/*
 * Loads a kit into map "active" in steps. plan compares each slot of the kit's map with the active
 * slot and tallies each channel's change of use. prepare reads the streams that are needed, and
 * exchange hands the changed slots over under the hand-shake with the audio thread. commit then
 * installs slots, types, streams and use counts, while a cancelled load goes through discard
 * instead. The hand-shake record, its mutex and condition variable, the key sets inExchange_ and
 * staleVoices_, and activeTypes_ are shared with the audio thread.
 */
#include "kit/SetupDataLocal.h"

#include "data/AudioStream.h"
#include "data/StereoReadBuffer.h"
#include "kit/KitError.h"
#include "kit/SetupDataParseXml.h"

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include <stdexcept>

namespace bz {

namespace {

const char kPrefix[] = "SetupDataLocal::";
const char kLoadKit[] = "bz::SetupDataLocal::loadKit";

} // namespace

// What one load changes: the slots, each channel's change of use count
// (channels in order of first appearance), the channels that need a new
// stream and the streams read for them (null where reading failed).
struct SetupDataLocal::Plan {
    KeySet changed;
    ChannelList channels;
    std::map<const Channel*, int> delta;
    ChannelList toRead;
    std::map<const Channel*, boost::shared_ptr<AudioStream>> prepared;
    std::vector<std::string> errors;

    // The first sighting of a channel appends it to `channels`, which keeps first-appearance
    // order. A channel that leaves one slot and enters another nets 0 but stays listed.
    void count(const boost::shared_ptr<Channel>& channel, int change) {
        auto [entry, added] = delta.emplace(channel.get(), 0);
        if (added)
            channels.push_back(channel);
        entry->second += change;
    }
};

const std::string SetupDataLocal::kActiveMap = "active";

SetupDataLocal::SetupDataLocal(const std::string& setupFilePath, const std::string& dataFolder)
    : Loader(dataFolder), setupFilePath_(setupFilePath) {
    SetupDataParseXml(setupFilePath_, *this).parse();
    getMapData()->addMap(kActiveMap);
    // The raw pointer lets audio-thread lookups reach "active" without a search by name.
    activeMap_ = getMapData()->findMap(kActiveMap).get();
}

SetupDataLocal::~SetupDataLocal() = default;

void SetupDataLocal::setCancel(bool cancel) {
    cancel_.store(cancel);
}

void SetupDataLocal::wakeHandshake() {
    // Taking the mutex once orders a change made before this call ahead of
    // the waiter's check of it, so the notification cannot fall between
    // that check and the wait.
    { boost::lock_guard<boost::mutex> lock(handshakeLock_); }
    handshakeCondition_.notify_all();
}

void SetupDataLocal::getSyncPointers(KeyHandshake*& record, boost::mutex*& mutex,
                                     boost::condition_variable*& condition) {
    record = &handshake_;
    mutex = &handshakeLock_;
    condition = &handshakeCondition_;
}

void SetupDataLocal::getActiveChannels(int key, int velocity, ChannelList& channels, int& velStart,
                                       int& velEnd) const {
    // A key outside the range reads as an empty slot here instead of raising as the named lookups
    // do.
    const Key* slot = Map::isKeyNumber(key) ? activeMap_->keys[key].get() : nullptr;
    SetupData::getChannels(slot, velocity, channels, velStart, velEnd);
}

std::uint32_t SetupDataLocal::getActiveType(int key) const {
    if (!Map::isKeyNumber(key))
        return 0;
    // Acquire pairs with the release store in commit, so a type seen here comes after its slot was
    // written.
    return activeTypes_[static_cast<std::size_t>(key)].load(std::memory_order_acquire);
}

void SetupDataLocal::loadKit(const std::string& kitName) {
    // Any exception from the load marks the state Failed before it is passed on, the unknown-kit
    // errors and the sample read errors alike; a cancel returns normally.
    try {
        runLoad(kitName);
    } catch (...) {
        loadState_.store(LoadState::Failed);
        throw;
    }
}

void SetupDataLocal::runLoad(const std::string& kitName) {
    // Progress restarts at zero. After planning it jumps to the unchanged slots (30 changed slots
    // give kKeyCount minus 30) and reaches kKeyCount after the exchange.
    keysDone_.store(0, std::memory_order_relaxed);
    loadState_.store(LoadState::Loading);
    if (!getKitData()->hasKit(kitName))
        throwKitError(kPrefix, kLoadKit, ": The kit name does not exist : ", kitName);
    boost::shared_ptr<Map> kitMap = getMapData()->findMap(kitName);
    if (!kitMap)
        throwKitError(kPrefix, kLoadKit, ": The map name does not exist : ", kitName);
    resetMemoryPeak();

    const double rate = streamRate();
    Plan changes = plan(*kitMap, *activeMap_, rate);
    keysDone_.store(Map::kKeyCount - changes.changed.count(), std::memory_order_relaxed);
    // exchange runs only if prepare ended uncancelled; either one failing leaves "active"
    // untouched and releases what was read.
    if (!prepare(changes, rate) || !exchange(changes, *kitMap)) {
        discard(changes);
        loadState_.store(LoadState::Cancelled);
        return;
    }
    if (!changes.changed.empty())
        notifyListener();
    keysDone_.store(Map::kKeyCount, std::memory_order_relaxed);

    // Read errors are raised only after the exchange, so the kit is already in place with those
    // channels silent; the texts are joined one per line.
    if (!changes.errors.empty()) {
        std::string text;
        for (const std::string& error : changes.errors)
            text += (text.empty() ? "" : "\n") + error;
        throw std::runtime_error(text);
    }
    loadState_.store(LoadState::Complete);
}

bool SetupDataLocal::isStale(const Channel& channel, double rate) const {
    // No stream: never read, or reading failed last time.
    return !channel.stream || channel.stream->getSampleRate() != rate;
}

SetupDataLocal::Plan SetupDataLocal::plan(const Map& kitMap, const Map& active, double rate) {
    Plan changes;
    for (int key = 0; key < Map::kKeyCount; ++key) {
        const boost::shared_ptr<Key>& newKey = kitMap.keys[key];
        const boost::shared_ptr<Key>& oldKey = active.keys[key];
        ChannelList oldChannels;
        if (oldKey)
            getChannels(kActiveMap, key, oldChannels);
        // A key that plays the same stays in place, whichever kit it came from.
        bool changed = !Key::playSame(newKey.get(), oldKey.get());
        // An old channel with no stream or a stream at another rate forces the slot to change even
        // when it plays the same, so the stream is read again.
        for (const auto& channel : oldChannels)
            changed = changed || isStale(*channel, rate);
        if (!changed)
            continue;
        changes.changed.add(key);
        for (const auto& channel : oldChannels)
            changes.count(channel, -1);
        if (newKey) {
            ChannelList newChannels;
            getChannels(kitMap.name, key, newChannels);
            for (const auto& channel : newChannels)
                changes.count(channel, +1);
        }
    }
    // A channel is read only if it is still in use after the load. With count 1 and delta -1 the
    // sum is 0, so the channel is not read and commit frees its stream.
    for (const auto& channel : changes.channels)
        if (channel->usage.count() + changes.delta[channel.get()] > 0 && isStale(*channel, rate))
            changes.toRead.push_back(channel);
    return changes;
}

bool SetupDataLocal::prepare(Plan& changes, double rate) {
    // Shared by every stream read for this load; freed on return.
    StereoReadBuffer readBuffer;
    for (const auto& channel : changes.toRead) {
        // takeCancel clears the flag as it reads it, so one cancel ends one load.
        if (takeCancel())
            return false;
        boost::shared_ptr<AudioStream> stream;
        try {
            stream = createStream(*channel, rate, readBuffer);
        } catch (const std::exception& error) {
            // The channel plays nothing; the next load reads it again.
            changes.errors.push_back(error.what());
        }
        // A null entry is stored as well, so commit clears the channel's stream and isStale finds
        // it on the next load.
        changes.prepared[channel.get()] = stream;
        if (stream) {
            addMemory(static_cast<std::int64_t>(stream->getSize()));
            notifyListener();
        }
    }
    return !takeCancel();
}

bool SetupDataLocal::exchange(Plan& changes, const Map& kitMap) {
    if (changes.changed.empty())
        return true;
    boost::unique_lock<boost::mutex> lock(handshakeLock_);
    auto finish = [this] {
        handshake_.keys = KeySet();
        handshake_.keyInProgress = -1;
        handshake_.pending = false;
        inExchange_.clear();
    };
    if (!handshake_.audioRunning) {
        // No block runs: nothing reads "active" until the next one, which
        // first removes the voices on these keys.
        commit(changes, kitMap);
        staleVoices_.merge(changes.changed);
        return true;
    }
    // Publishing the keys in inExchange_ lets the audio thread drop hits on them without taking
    // the mutex.
    inExchange_.store(changes.changed);
    handshake_.keys = changes.changed;
    handshake_.keyInProgress = changes.changed.first();
    ++handshake_.generation;
    handshake_.pending = true;
    // The wait ends on an acknowledgement (pending cleared), a suspension (audioRunning cleared)
    // or a cancel; wakeHandshake makes the last two visible.
    while (handshake_.pending && handshake_.audioRunning && !cancel_.load())
        handshakeCondition_.wait(lock);

    // The cancel is checked first, so it wins even over an acknowledgement. finish withdraws the
    // published keys and "active" stays as it was.
    if (takeCancel()) {
        finish();
        return false;
    }
    if (handshake_.pending) {
        // Suspended while waiting.
        commit(changes, kitMap);
        staleVoices_.merge(changes.changed);
        finish();
        return true;
    }
    // Acknowledged: the audio thread holds no voice on these keys and drops
    // their hits until `finish`.
    lock.unlock();
    commit(changes, kitMap);
    lock.lock();
    finish();
    return true;
}

void SetupDataLocal::commit(Plan& changes, const Map& kitMap) {
    changes.changed.forEach([&](int key) {
        activeMap_->keys[key] = kitMap.keys[key];
        activeTypes_[static_cast<std::size_t>(key)].store(typeOf(kitMap, key),
                                                          std::memory_order_release);
    });
    // An old stream still in use is replaced here, so its size leaves the count; the new stream's
    // size was already counted in prepare.
    for (auto& [channelKey, stream] : changes.prepared) {
        auto* channel = const_cast<Channel*>(channelKey);
        if (channel->stream && channel->usage.count() > 0)
            addMemory(-static_cast<std::int64_t>(channel->stream->getSize()));
        channel->stream = stream;
    }
    changes.prepared.clear();
    // Use counts move by the net delta one step at a time. A channel left at zero gives up its
    // stream and the memory counted for it.
    for (const auto& channel : changes.channels) {
        const int change = changes.delta[channel.get()];
        for (int i = 0; i < change; ++i)
            channel->usage.increment();
        for (int i = 0; i > change; --i)
            channel->usage.decrement();
        if (channel->usage.count() == 0 && channel->stream) {
            addMemory(-static_cast<std::int64_t>(channel->stream->getSize()));
            channel->stream.reset();
        }
    }
}

void SetupDataLocal::discard(Plan& changes) {
    bool released = false;
    // Only the streams read for this load are released; each channel keeps the stream it had, so
    // "active" plays on unchanged.
    for (auto& entry : changes.prepared) {
        if (entry.second) {
            addMemory(-static_cast<std::int64_t>(entry.second->getSize()));
            released = true;
        }
    }
    changes.prepared.clear();
    if (released)
        notifyListener();
}

std::uint32_t SetupDataLocal::typeOf(const Map& map, int key) const {
    std::vector<std::uint32_t> types;
    getType(map.name, key, types);
    return types.empty() ? 0 : types.front();
}

} // namespace bz
