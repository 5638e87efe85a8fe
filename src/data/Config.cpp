/*
 * Finds the data folder. configFilePath picks the file, readDataFolder reads it whole,
 * parseDataFolder pulls out the DataFolder value through Boost's config-file iterator, and
 * resolveDataFolder turns that value into a path. The first non-empty result is cached in
 * process-wide state behind a mutex and published through an atomic flag, so later calls skip the
 * file.
 */
#include "data/Config.h"

#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <boost/program_options/detail/config_file.hpp>
#include <boost/program_options/errors.hpp>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace bz {

namespace {

constexpr const char* kConfigVariable = "KDR_CONFIG";
constexpr const char* kDataFolderKey = "DataFolder";
// The UTF-8 byte-order mark. sizeof minus one leaves the string's terminator out of the erase.
constexpr const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Filled once with a non-empty folder, then only read. `cacheReady` is set
// after `cachedFolder` is written, so a reader that sees it needs no lock.
std::mutex cacheMutex;
std::string cachedFolder;
std::atomic<bool> cacheReady{false};

// One pair of matching quotes around the whole value, as editors and
// Windows' "Copy as path" write it.
std::string withoutQuotes(const std::string& value) {
    // Needs at least two characters, so a lone quote is kept. Mismatched quotes such as "a' are
    // also kept as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool isAbsolute(const std::string& path) {
    // A leading slash or backslash counts as absolute, and so does ':' as the second character, as
    // in C:\data. A path like samples/kits is relative.
    return (!path.empty() && (path.front() == '/' || path.front() == '\\')) ||
           (path.size() >= 2 && path[1] == ':');
}

} // namespace

std::string configFilePath() {
    const char* path = std::getenv(kConfigVariable);
    // An empty variable counts as unset.
    if (path != nullptr && *path != '\0')
        return path;
    return platform::machineConfigFile();
}

std::string parseDataFolder(std::istream& text) {
    std::stringstream content;
    content << text.rdbuf();
    std::string whole = content.str();
    if (whole.rfind(kByteOrderMark, 0) == 0)
        whole.erase(0, sizeof kByteOrderMark - 1);
    std::istringstream lines(whole);

    // Every name is allowed: the wildcard "*" matches them all.
    const std::set<std::string> allowed{"*"};
    std::map<std::string, std::string> values;
    namespace po = boost::program_options;
    for (po::detail::config_file_iterator it(lines, allowed), end; it != end; ++it)
        if (!it->value.empty())
            values[it->string_key] = it->value.front();
    auto found = values.find(kDataFolderKey);
    return found != values.end() ? withoutQuotes(found->second) : std::string();
}

std::string resolveDataFolder(const std::string& value, const std::string& configFolder) {
    std::string folder = value;
    if (folder == "~" || folder.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty, the "~" stays and is later joined to the config folder like
        // any relative path.
        if (home != nullptr && *home != '\0')
            folder = std::string(home) + folder.substr(1);
    }
    if (!folder.empty() && !isAbsolute(folder) && !configFolder.empty())
        folder = platform::joinPath(configFolder, folder);
    // The size > 1 bound keeps a bare "/" as it is, while "kits//" loses both trailing slashes.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

std::string readDataFolder() {
    if (cacheReady.load(std::memory_order_acquire))
        return cachedFolder;

    std::lock_guard<std::mutex> lock(cacheMutex);
    // Checked again under the lock because another thread may have filled the cache while this one
    // waited. Relaxed order is enough because the mutex orders it.
    if (cacheReady.load(std::memory_order_relaxed))
        return cachedFolder;

    std::string folder;
    const std::string configPath = configFilePath();
    std::FILE* file = platform::openRegularFile(configPath);
    if (file == nullptr) {
        folder = platform::moduleFolder();
    } else {
        std::string text;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            text.append(chunk, got);
        std::fclose(file);
        std::istringstream in(text);
        try {
            folder = resolveDataFolder(parseDataFolder(in), platform::parentFolder(configPath));
        } catch (const boost::program_options::error& e) {
            throw std::runtime_error("The configuration file \"" + configPath +
                                     "\" cannot be read: " + e.what() +
                                     ". Each line must read DataFolder=<folder>, a # comment "
                                     "or a [section].");
        }
    }

    // An empty result is not cached, so a later call reads the file again.
    if (!folder.empty()) {
        cachedFolder = folder;
        cacheReady.store(true, std::memory_order_release);
    }
    return folder;
}

} // namespace bz
