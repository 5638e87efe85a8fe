#include "kit/SetupDataLocal.h"

#include "kit/KitError.h"
#include "kit/SetupDataParseXml.h"

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

namespace bz {

namespace {

const char kPrefix[] = "SetupDataLocal::";
const char kLoadKit[] = "bz::SetupDataLocal::loadKit";

// Removes pairs of entries with the same file name, one old entry for each
// new one, keeping the order of what is left in both lists. Returns the old
// entries that were removed: the uses that stay with the key.
ChannelList removeCommon(ChannelList& oldList, ChannelList& newList) {
    ChannelList common;
    ChannelList newLeft;
    for (const auto& entry : newList) {
        auto match = oldList.end();
        for (auto it = oldList.begin(); it != oldList.end(); ++it) {
            if ((*it)->fileName == entry->fileName) {
                match = it;
                break;
            }
        }
        if (match == oldList.end()) {
            newLeft.push_back(entry);
        } else {
            common.push_back(*match);
            oldList.erase(match);
        }
    }
    newList.swap(newLeft);
    return common;
}

} // namespace

const std::string SetupDataLocal::kActiveMap = "active";

SetupDataLocal::SetupDataLocal(const std::string& setupFilePath, const std::string& dataFolder)
    : Loader(dataFolder), setupFilePath_(setupFilePath) {
    SetupDataParseXml(setupFilePath_, *this).parse();
    getMapData()->addMap(kActiveMap);
}

SetupDataLocal::~SetupDataLocal() = default;

void SetupDataLocal::setCancel(bool cancel) {
    cancel_.store(cancel);
}

void SetupDataLocal::wakeHandshake() {
    // Taking the mutex once orders a cancel flag set before this call ahead
    // of the waiter's check of it, so the notification cannot fall between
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

void SetupDataLocal::loadKit(const std::string& kitName) {
    try {
        runLoad(kitName);
    } catch (...) {
        loadState_.store(LoadState::Failed);
        throw;
    }
}

void SetupDataLocal::runLoad(const std::string& kitName) {
    keysDone_.store(0, std::memory_order_relaxed);
    loadState_.store(LoadState::Loading);
    if (!getKitData()->hasKit(kitName))
        throwKitError(kPrefix, kLoadKit, ": The kit name does not exist : ", kitName);
    boost::shared_ptr<Map> kitMap = getMapData()->findMap(kitName);
    if (!kitMap)
        throwKitError(kPrefix, kLoadKit, ": The map name does not exist : ", kitName);
    boost::shared_ptr<Map> active = getMapData()->findMap(kActiveMap);

    bool cancelled = false;
    for (int key = 0; key < Map::kKeyCount; ++key) {
        if (takeCancel()) {
            cancelled = true;
            break;
        }
        handshake(key);
        if (takeCancel()) {
            cancelled = true;
            break;
        }
        exchangeKey(*kitMap, *active, key);
        keysDone_.store(key + 1, std::memory_order_relaxed);
    }

    {
        boost::lock_guard<boost::mutex> lock(handshakeLock_);
        handshake_.keyInProgress = -1;
        handshake_.pending = false;
    }
    loadState_.store(cancelled ? LoadState::Cancelled : LoadState::Complete);
}

void SetupDataLocal::handshake(int key) {
    boost::unique_lock<boost::mutex> lock(handshakeLock_);
    handshake_.keyInProgress = key;
    handshake_.pending = true;
    while (handshake_.pending && !cancel_.load())
        handshakeCondition_.wait(lock);
}

void SetupDataLocal::exchangeKey(const Map& kitMap, Map& active, int key) {
    const boost::shared_ptr<Key>& newKey = kitMap.keys[key];
    boost::shared_ptr<Key>& oldKey = active.keys[key];
    if (!newKey && !oldKey)
        return;

    ChannelList oldChannels;
    ChannelList newChannels;
    if (oldKey)
        getChannels(kActiveMap, key, oldChannels);
    if (newKey)
        getChannels(kitMap.name, key, newChannels);
    ChannelList common = removeCommon(oldChannels, newChannels);

    if (oldKey) {
        unloadChannels(oldChannels);
        oldKey.reset();
    }
    if (!newKey) {
        // Only an old key: common is empty here.
        return;
    }
    try {
        loadChannels(newChannels);
    } catch (...) {
        // The slot stays empty, so the uses kept for it go as well.
        unloadChannels(common);
        throw;
    }
    oldKey = newKey;
}

} // namespace bz
