#include "data/Config.h"

#include "platform/Paths.h"

#include <boost/program_options/detail/config_file.hpp>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace bz {

namespace {

constexpr const char* kConfigVariable = "KDR_CONFIG";
constexpr const char* kDataFolderKey = "DataFolder";

// Filled once with a non-empty folder, then only read. `cacheReady` is set
// after `cachedFolder` is written, so a reader that sees it needs no lock.
std::mutex cacheMutex;
std::string cachedFolder;
std::atomic<bool> cacheReady{false};

} // namespace

std::string configFilePath() {
    const char* path = std::getenv(kConfigVariable);
    if (path != nullptr && *path != '\0')
        return path;
    return platform::machineConfigFile();
}

std::string parseDataFolder(std::istream& text) {
    // Every name is allowed: the wildcard "*" matches them all.
    const std::set<std::string> allowed{"*"};
    std::map<std::string, std::string> values;
    namespace po = boost::program_options;
    for (po::detail::config_file_iterator it(text, allowed), end; it != end; ++it)
        if (!it->value.empty())
            values[it->string_key] = it->value.front();
    auto found = values.find(kDataFolderKey);
    return found != values.end() ? found->second : std::string();
}

std::string readDataFolder() {
    if (cacheReady.load(std::memory_order_acquire))
        return cachedFolder;

    std::lock_guard<std::mutex> lock(cacheMutex);
    if (cacheReady.load(std::memory_order_relaxed))
        return cachedFolder;

    std::string folder;
    std::ifstream file(configFilePath());
    if (!file.is_open())
        folder = platform::moduleFolder();
    else
        folder = parseDataFolder(file);

    if (!folder.empty()) {
        cachedFolder = folder;
        cacheReady.store(true, std::memory_order_release);
    }
    return folder;
}

} // namespace bz
