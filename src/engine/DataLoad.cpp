#include "engine/DataLoad.h"

#include "data/Config.h"
#include "platform/MessageBox.h"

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
    setup.setSampleRate(rate);
}

void DataLoad::stop(bool value) {
    {
        boost::lock_guard<boost::mutex> lock(requestLock);
        stopping = value;
        // Under the lock, so the loop cannot clear it again for a request
        // it takes at the same moment.
        setup.setCancel(true);
    }
    if (value)
        dismissNotices_.store(true);
    setup.wakeHandshake();
    wakeUp.notify_one();
}

void DataLoad::requestKit(const std::string& name) {
    {
        boost::lock_guard<boost::mutex> lock(requestLock);
        requestedKit = name;
        pending = &requestedKit;
        busy_.store(true);
        // Set with the request, so that a request the loop has not taken
        // always finds the load in progress cancelled.
        setup.setCancel(true);
    }
    setup.wakeHandshake();
    wakeUp.notify_one();
}

void DataLoad::getType(int key, std::vector<std::uint32_t>& types) const {
    setup.getType(SetupDataLocal::kActiveMap, key, types);
}

void DataLoad::getChannels(int key, int velocity, ChannelList& channels, int& velStart,
                           int& velEnd) const {
    setup.getChannels(SetupDataLocal::kActiveMap, key, velocity, channels, velStart, velEnd);
}

SetupDataLocal& DataLoad::getSetupData() {
    return setup;
}

void DataLoad::run() {
    for (;;) {
        std::string kitName;
        {
            boost::unique_lock<boost::mutex> lock(requestLock);
            while (pending == nullptr && !stopping) {
                busy_.store(false);
                wakeUp.wait(lock);
            }
            if (stopping) {
                busy_.store(false);
                return;
            }
            kitName = *pending;
            pending = nullptr;
            setup.setCancel(false);
        }
        try {
            setup.loadKit(kitName);
        } catch (const std::exception& error) {
            report(error.what());
        } catch (...) {
            report("Unknown error while loading the kit " + kitName);
        }
    }
}

void DataLoad::report(const std::string& text) {
    platform::showMessageBox("ERROR", text, &dismissNotices_);
    std::cout << text << std::endl;
    platform::showMessageBox("ERROR", kReinstallText, &dismissNotices_);
}

} // namespace bz
