#pragma once
// The kit library of the running instrument: the kit model read from the
// setup file, and the key map "active" that mirrors the kit last loaded.
// Kits are exchanged key by key, each key only after the audio thread has
// let go of it (the key hand-shake).
#include "kit/Loader.h"
#include "kit/SetupData.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <string>

namespace bz {

// The key in hand-shake, read and written only with the hand-shake mutex held.
// The loader publishes key k with pending = true and waits; the audio thread,
// at the start of its next block, silences the voices of key k, clears
// pending and notifies the condition variable. Hits on keyInProgress are
// dropped whatever pending is.
struct KeyHandshake {
    std::int32_t keyInProgress = -1; // -1: no key is being changed
    bool pending = false;
};

class SetupDataLocal : public Loader, public SetupData {
  public:
    // The name of the key map that mirrors the loaded kit.
    static const std::string kActiveMap;

    enum class LoadState : int { Idle, Loading, Complete, Cancelled, Failed };

    // Reads the setup file (errors propagate) and adds the empty map
    // "active". Construction thread.
    SetupDataLocal(const std::string& setupFilePath, const std::string& dataFolder);
    ~SetupDataLocal() override;

    // Makes map "active" equal to the map of the kit, key 0 to 199, each
    // after a hand-shake with the audio thread. Returns when done or when the
    // cancel flag was found set between keys (slots already exchanged stay).
    // Raises std::logic_error for an unknown kit or a kit without a key map,
    // and the sample reader's error for a sample that cannot be loaded; then
    // keyInProgress keeps the failing key until the next load. Loader thread.
    virtual void loadKit(const std::string& kitName);

    // Sets or clears the cancel flag, which ends a load at its next key.
    // Any thread.
    virtual void setCancel(bool cancel);

    // Wakes a hand-shake wait so that it sees a cancel flag set before this
    // call; takes the hand-shake mutex briefly. Any thread.
    void wakeHandshake();

    // The hand-shake record, its mutex and the condition variable the loader
    // waits on; valid as long as this object. Any thread.
    virtual void getSyncPointers(KeyHandshake*& record, boost::mutex*& mutex,
                                 boost::condition_variable*& condition);

    // Progress of the current (or last) load, cheap to read. Any thread.
    int getKeysDone() const { return keysDone_.load(std::memory_order_relaxed); }
    LoadState getLoadState() const { return loadState_.load(); }

    const std::string& getSetupFilePath() const { return setupFilePath_; } // any thread

  private:
    // Exchanges slot `key` of "active" for that of `kitMap`.
    void exchangeKey(const Map& kitMap, Map& active, int key);
    // Publishes `key` and waits until the audio thread has acknowledged it
    // or the cancel flag is set.
    void handshake(int key);
    bool takeCancel() { return cancel_.exchange(false); }
    void runLoad(const std::string& kitName);

    const std::string setupFilePath_;
    std::atomic<bool> cancel_{false};
    KeyHandshake handshake_;
    boost::mutex handshakeLock_;
    boost::condition_variable handshakeCondition_;
    std::atomic<int> keysDone_{0};
    std::atomic<LoadState> loadState_{LoadState::Idle};
};

} // namespace bz
