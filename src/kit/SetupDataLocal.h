#pragma once
// The kit library of the running instrument: the kit model read from the
// setup file, and the key map "active" that mirrors the kit last loaded.
// A kit change first reads every sample the new kit needs while the old kit
// keeps playing, then exchanges all slots that change at once, after one
// hand-shake with the audio thread.
#include "kit/KeySet.h"
#include "kit/Loader.h"
#include "kit/SetupData.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bz {

// The hand-shake record, read and written only with the hand-shake mutex
// held. To exchange a set of slots the loader publishes them in `keys`
// (with keyInProgress the lowest of them), sets `pending` and waits; the
// audio thread fades the voices of those keys and, once they have ended,
// clears `pending` and notifies the condition variable. While
// `audioRunning` is false (the effect is suspended) no block runs and the
// loader exchanges without waiting.
struct KeyHandshake {
    std::int32_t keyInProgress = -1; // -1: no exchange waits
    bool pending = false;
    bool audioRunning = false;
    std::uint32_t generation = 0; // counts publications
    KeySet keys;
};

class SetupDataLocal : public Loader, public SetupData {
  public:
    // The name of the key map that mirrors the loaded kit.
    static const std::string kActiveMap;

    // Failed: the kit name is unknown, or the kit was exchanged but some of
    // its samples could not be read (those play nothing).
    enum class LoadState : int { Idle, Loading, Complete, Cancelled, Failed };

    // Reads the setup file (errors propagate) and adds the empty map
    // "active". Construction thread.
    SetupDataLocal(const std::string& setupFilePath, const std::string& dataFolder);
    ~SetupDataLocal() override;

    // Makes map "active" equal to the map of the kit. Reads every sample
    // the changed slots need (at the current rate; streams at another rate
    // and streams that failed before are read again), then exchanges those
    // slots in one step after a hand-shake. Returns when done or when the
    // cancel flag was found set; a cancelled load leaves "active" as it was.
    // Raises std::logic_error for an unknown kit or a kit without a key map
    // (nothing changes), and after a complete exchange a std::runtime_error
    // with the texts of the samples that could not be read. Loader thread.
    virtual void loadKit(const std::string& kitName);

    // Sets or clears the cancel flag, which ends a load at its next sample
    // or while it waits for the audio thread. Any thread.
    virtual void setCancel(bool cancel);

    // Wakes a hand-shake wait so that it sees a cancel flag set or a
    // suspension made before this call; takes the hand-shake mutex briefly.
    // Any thread.
    void wakeHandshake();

    // The hand-shake record, its mutex and the condition variable the loader
    // waits on; valid as long as this object. Any thread.
    virtual void getSyncPointers(KeyHandshake*& record, boost::mutex*& mutex,
                                 boost::condition_variable*& condition);

    // Whether hits on `key` are dropped now: its slot is in an exchange.
    // Lock-free. Audio thread.
    bool isInExchange(int key) const { return inExchange_.has(key); }
    // Whether an exchange is published and waits for the audio thread (or
    // is being committed). Lock-free. Audio thread.
    bool hasExchange() const { return !inExchange_.empty(); }
    // The keys exchanged while no block ran; the voices on them hold data
    // that is gone and must go before the next render. Audio thread.
    KeySet takeStaleVoices() { return staleVoices_.take(); }

    // What a hit on `key` plays in map "active" (see SetupData); no map
    // lookup by name. Audio thread, for a key not in exchange.
    void getActiveChannels(int key, int velocity, ChannelList& channels, int& velStart,
                           int& velEnd) const;
    // The mixer instrument of `key` in map "active" (the first type of its
    // map parts), 0 for none. Lock-free. Audio thread.
    std::uint32_t getActiveType(int key) const;

    // Progress of the current (or last) load: slots of "active" that hold
    // the requested kit's key. Cheap to read. Any thread.
    int getKeysDone() const { return keysDone_.load(std::memory_order_relaxed); }
    LoadState getLoadState() const { return loadState_.load(); }

    const std::string& getSetupFilePath() const { return setupFilePath_; } // any thread

  private:
    struct Plan;

    void runLoad(const std::string& kitName);
    Plan plan(const Map& kitMap, const Map& active, double rate);
    bool prepare(Plan& plan, double rate);
    bool exchange(Plan& plan, const Map& kitMap);
    void commit(Plan& plan, const Map& kitMap);
    void discard(Plan& plan);
    bool isStale(const Channel& channel, double rate) const;
    std::uint32_t typeOf(const Map& map, int key) const;
    bool takeCancel() { return cancel_.exchange(false); }

    const std::string setupFilePath_;
    Map* activeMap_ = nullptr;
    std::atomic<bool> cancel_{false};
    KeyHandshake handshake_;
    boost::mutex handshakeLock_;
    boost::condition_variable handshakeCondition_;
    AtomicKeySet inExchange_;
    AtomicKeySet staleVoices_;
    std::array<std::atomic<std::uint32_t>, Map::kKeyCount> activeTypes_{};
    std::atomic<int> keysDone_{0};
    std::atomic<LoadState> loadState_{LoadState::Idle};
};

} // namespace bz
