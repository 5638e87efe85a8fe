#pragma once
// The background loader: owns the kit library and loads, on its own thread,
// whichever kit was requested last. The audio thread asks it which channels
// a hit plays.
//
// Running it (engine side):
//   loader.reset(new DataLoad(setupFilePath));
//   loader->setSampleRate(44100.0);
//   thread.start(boost::bind(&DataLoad::run, loader));  // the thread keeps a reference
//   loader->getSetupData().getSyncPointers(record, mutex, condition);
// Stopping it: under the hand-shake mutex clear `pending` if a key is in
// progress; stop(true); notify the hand-shake condition; join the thread;
// release the loader last.
#include "kit/SetupDataLocal.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bz {

class DataLoad {
  public:
    // The second line of the notice shown when a kit cannot be loaded.
    static const char* const kReinstallText;

    // Reads the setup file at once, with the data folder of the
    // configuration file; errors propagate. Construction thread.
    explicit DataLoad(const std::string& setupFilePath);
    // The same with the data folder given.
    DataLoad(const std::string& setupFilePath, const std::string& dataFolder);
    virtual ~DataLoad();
    DataLoad(const DataLoad&) = delete;
    DataLoad& operator=(const DataLoad&) = delete;

    // Sample rate for streams created from now on. When it differs from
    // the one before and a kit was requested, that kit is requested again:
    // its streams at the old rate are read again at the new one and
    // exchanged, and a load in progress starts over at the new rate. Any
    // thread.
    virtual void setSampleRate(double rate);

    // With true: cancels a load in progress, ends the thread's loop and
    // closes an error notice the thread shows. Any thread.
    virtual void stop(bool value);

    // Asks for a kit by name; replaces a request not yet taken and cancels a
    // load in progress at its next key. Returns at once. Any thread (also
    // the audio thread: it takes the request lock for a string copy and the
    // hand-shake mutex for an instant, so never call it with that held).
    virtual void requestKit(const std::string& name);
    // Requests `name` only if no kit was ever requested, in one step with
    // that check, so a request made at the same time on another thread is
    // never overwritten. True when a kit is (now) requested. Any thread
    // (not the audio thread).
    bool requestKitIfNone(const std::string& name);
    // The same, giving up at once (false) when the request lock is busy.
    // Audio thread.
    bool tryRequestKitIfNone(const std::string& name);
    // Whether a kit was ever requested. Any thread.
    bool isKitRequested() const { return requested_.load() > 0; }

    // Waits until the loader has finished the newest request (exchanged
    // it, or failed), or until `limit`; true when finished. Does not wait
    // for the error notice of a failed load to be dismissed. Any thread but
    // the loader's.
    bool waitUntilLoaded(std::chrono::milliseconds limit);

    // The mixer instruments of note `key` in the loaded kit (appended).
    // Walks the kit model; instrumentOf is the audio thread's form.
    virtual void getType(int key, std::vector<std::uint32_t>& types) const;
    // The first of them, worked out when the slot was bound; 0 for none.
    // Lock-free, no map walk. Audio thread.
    std::uint32_t instrumentOf(int key) const { return setup.getActiveType(key); }

    // What a hit on `key` with `velocity` plays in the loaded kit (appended;
    // no allocation when `channels` has the capacity), and the velocity
    // range found. Audio thread, and only for a key other than the one in
    // hand-shake (checked under the hand-shake mutex).
    virtual void getChannels(int key, int velocity, ChannelList& channels, int& velStart,
                             int& velEnd) const;

    // The kit library (hand-shake pointers, listener, progress). Any thread.
    virtual SetupDataLocal& getSetupData();

    // The loader thread's body. Loader thread only.
    virtual void run();

    // True from a request until the thread has loaded it (or failed and
    // reported it) and found no other request waiting. Any thread.
    bool isBusy() const { return busy_.load(); }
    // Whether the newest request is finished: exchanged, or failed (its
    // notice may still be showing). Any thread.
    bool isLoaded() const { return finished_.load() == requested_.load(); }

  private:
    void report(const std::string& text);
    // Queues `name`; requestLock held.
    void queueRequest(const std::string& name);

    SetupDataLocal setup;
    std::string requestedKit;
    std::string* pending = nullptr; // &requestedKit while a request waits
    boost::condition_variable wakeUp;
    boost::mutex requestLock; // guards requestedKit, pending, stopping
    bool stopping = false;
    std::atomic<std::uint64_t> requested_{0}; // requests made (requestLock held to change)
    std::atomic<std::uint64_t> finished_{0};  // requests finished (requestLock held to change)
    boost::condition_variable loaded_;        // signalled when finished_ changes
    std::atomic<bool> busy_{false};
    std::atomic<bool> dismissNotices_{false};
};

} // namespace bz
