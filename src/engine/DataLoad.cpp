/*
 * Loads kits on a loader thread while any thread queues requests. Requests and the stop flag meet
 * under requestLock: queueRequest stores the newest name, counts it in requested_ and sets the
 * cancel flag, and run takes the name, clears the cancel flag and loads outside the lock. Each
 * finished load stores the count of requests taken, so finished_ equal to requested_ means the
 * newest request is done, which isLoaded and waitUntilLoaded test. The waking calls rouse both the
 * loop's wait and any hand-shake a load in progress sits in.
 */
#include "engine/DataLoad.h"

#include "data/Config.h"
#include "platform/MessageBox.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include <exception>
#include <iostream>

namespace bz {

const char* const DataLoad::kReinstallText =
    "Unable to find some samples. Please re-install Brenzo Darvela Drum.";

DataLoad::DataLoad(const std::string& setupFilePath) : DataLoad(setupFilePath, readDataFolder()) {}

DataLoad::DataLoad(const std::string& setupFilePath, const std::string& dataFolder)
    : setup(setupFilePath, dataFolder) {}

DataLoad::~DataLoad() = default;

void DataLoad::setSampleRate(double rate) {
    // Compared as floats, so rates that differ only beyond float precision count as unchanged and
    // reload nothing.
    const float before = static_cast<float>(setup.getSampleRate());
    setup.setSampleRate(rate);
    if (static_cast<float>(rate) == before)
        return;
    {
        boost::lock_guard<boost::mutex> lock(requestLock);
        // No kit was ever requested, so nothing needs reading at the new rate.
        if (requested_.load() == 0)
            return;
        // requestedKit always holds the newest name.
        queueRequest(requestedKit);
    }
    setup.wakeHandshake();
    wakeUp.notify_one();
}

void DataLoad::stop(bool value) {
    {
        boost::lock_guard<boost::mutex> lock(requestLock);
        stopping = value;
        // Under the lock, so the loop cannot clear it again for a request
        // it takes at the same moment.
        setup.setCancel(true);
    }
    // Set only for true; report hands this flag to each notice it shows.
    if (value)
        dismissNotices_.store(true);
    setup.wakeHandshake();
    wakeUp.notify_one();
    // Lets a waitUntilLoaded return, since its loop ends on stopping.
    loaded_.notify_all();
}

void DataLoad::queueRequest(const std::string& name) {
    // Skips the copy when setSampleRate passes requestedKit itself.
    if (&name != &requestedKit)
        requestedKit = name;
    pending = &requestedKit;
    // With finished_ at 1, a second request made during a load raises this to 2, so isLoaded stays
    // false until that one is loaded too.
    requested_.fetch_add(1);
    busy_.store(true);
    // Set with the request, so that a request the loop has not taken
    // always finds the load in progress cancelled.
    setup.setCancel(true);
}

void DataLoad::requestKit(const std::string& name) {
    {
        boost::lock_guard<boost::mutex> lock(requestLock);
        queueRequest(name);
    }
    setup.wakeHandshake();
    wakeUp.notify_one();
}

bool DataLoad::requestKitIfNone(const std::string& name) {
    {
        boost::lock_guard<boost::mutex> lock(requestLock);
        // Any earlier request, finished or not, counts; the new name is dropped.
        if (requested_.load() > 0)
            return true;
        queueRequest(name);
    }
    // No load was in progress: no hand-shake to wake.
    wakeUp.notify_one();
    return true;
}

bool DataLoad::tryRequestKitIfNone(const std::string& name) {
    {
        // try_to_lock, so the audio thread gives up rather than block on the lock.
        boost::unique_lock<boost::mutex> lock(requestLock, boost::try_to_lock);
        if (!lock.owns_lock())
            return false;
        if (requested_.load() > 0)
            return true;
        queueRequest(name);
    }
    wakeUp.notify_one();
    return true;
}

bool DataLoad::waitUntilLoaded(std::chrono::milliseconds limit) {
    boost::unique_lock<boost::mutex> lock(requestLock);
    const auto end = std::chrono::steady_clock::now() + limit;
    // The time left is recomputed on every wake, because a finish of an older request also wakes
    // this wait.
    while (finished_ != requested_.load() && !stopping) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        loaded_.timed_wait(lock, boost::posix_time::milliseconds(left.count()));
    }
    // A stop ends the wait early, but it still returns false unless the counts match.
    return finished_ == requested_.load();
}

void DataLoad::getType(int key, std::vector<std::uint32_t>& types) const {
    setup.getType(SetupDataLocal::kActiveMap, key, types);
}

void DataLoad::getChannels(int key, int velocity, ChannelList& channels, int& velStart,
                           int& velEnd) const {
    setup.getActiveChannels(key, velocity, channels, velStart, velEnd);
}

SetupDataLocal& DataLoad::getSetupData() {
    return setup;
}

void DataLoad::run() {
    for (;;) {
        std::string kitName;
        std::uint64_t taken = 0;
        {
            boost::unique_lock<boost::mutex> lock(requestLock);
            while (pending == nullptr && !stopping) {
                // Cleared under the lock only while nothing waits, so a request queued before this
                // check keeps busy_ true.
                busy_.store(false);
                wakeUp.wait(lock);
            }
            if (stopping) {
                busy_.store(false);
                return;
            }
            kitName = *pending;
            pending = nullptr;
            // Read with the name under the lock, so taken covers every request up to this one.
            taken = requested_.load();
            // Cleared while the lock is held, so any request queued after this point sets the
            // cancel flag again.
            setup.setCancel(false);
        }
        std::string error;
        bool failed = true;
        try {
            // Runs outside the lock, so requests can be queued while the load goes on.
            setup.loadKit(kitName);
            failed = false;
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "Unknown error while loading the kit " + kitName;
        }
        {
            boost::lock_guard<boost::mutex> lock(requestLock);
            // Stored under the lock, so waitUntilLoaded cannot test the counts and then miss the
            // notify that follows.
            finished_.store(taken);
        }
        loaded_.notify_all();
        // After the kit is in place: the notice waits for the user.
        if (failed)
            report(error);
    }
}

void DataLoad::report(const std::string& text) {
    // Two notices in turn; stop closes them through dismissNotices_.
    platform::showMessageBox("ERROR", text, &dismissNotices_);
    std::cout << text << std::endl;
    platform::showMessageBox("ERROR", kReinstallText, &dismissNotices_);
}

} // namespace bz
