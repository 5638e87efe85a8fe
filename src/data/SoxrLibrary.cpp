/*
 * Loads the soxr resampling library once per process and binds its functions. One mutex guards the
 * shared state: the opened library, whether binding was tried, and the bound table. load() only
 * opens the library. get() opens it if needed, binds six functions once and caches the outcome, so
 * its message is printed at most once and later calls return the same pointer or nullptr.
 */
#include "data/SoxrLibrary.h"

#include "data/Config.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <iostream>
#include <mutex>

namespace bz {

namespace {

// Guards every variable below; load() and get() hold it for their whole run.
std::mutex libraryMutex;
// Kept for the life of the process: never closed.
platform::DynamicLibrary* library = nullptr;
// Set before the attempt, so a failed get() is not retried and its message is not repeated.
bool bindingDone = false;
const SoxrLibrary* bound = nullptr;

// The caller holds libraryMutex. A candidate is kept only when one of the two paths opens; an
// empty dataFolder skips the bundled path.
bool loadLocked(const std::string& dataFolder) {
    if (library != nullptr)
        return true;
    // Where the system has a copy, it comes first: code from the data
    // folder, which any configuration file may name, runs only when the
    // system has none.
    auto* candidate = new platform::DynamicLibrary;
    auto openBundled = [&] {
        return !dataFolder.empty() &&
               candidate->open(platform::joinPath(dataFolder, SoxrLibrary::kFileName));
    };
    // kDataFolderFirst picks the order, and || stops at the first path that opens.
    bool opened = SoxrLibrary::kDataFolderFirst
                      ? openBundled() || candidate->open(SoxrLibrary::kFileName)
                      : candidate->open(SoxrLibrary::kFileName) || openBundled();
    if (opened) {
        library = candidate;
        return true;
    }
    // Nothing stays loaded, so a later load() tries both paths again.
    delete candidate;
    return false;
}

// Casts the raw symbol address to the function-pointer type. A missing symbol leaves target null,
// which stops the && chain in get().
template <typename F> bool bindSymbol(F& target, const char* name) {
    target = reinterpret_cast<F>(library->symbol(name));
    return target != nullptr;
}

} // namespace

bool SoxrLibrary::load(const std::string& dataFolder) {
    std::lock_guard<std::mutex> lock(libraryMutex);
    return loadLocked(dataFolder);
}

const SoxrLibrary* SoxrLibrary::get() {
    std::lock_guard<std::mutex> lock(libraryMutex);
    if (bindingDone)
        return bound;
    bindingDone = true;

    std::string dataFolder;
    // An unreadable configuration leaves dataFolder empty, so only the system path is tried.
    try {
        dataFolder = readDataFolder();
    } catch (const std::exception&) {
        // A broken configuration file leaves only the system's library.
    }
    if (!loadLocked(dataFolder)) {
        std::cerr << "Brenzo Darvela Drum: the resampling library " << kFileName
                  << " was not found (" << platform::DynamicLibrary::lastError()
                  << "); samples play at their file's sample rate.\n";
        return nullptr;
    }
    // A function-local static holds the table for the process. bound points to it only when all
    // six symbols resolved.
    static SoxrLibrary functions;
    if (bindSymbol(functions.ioSpec, "soxr_io_spec") &&
        bindSymbol(functions.qualitySpec, "soxr_quality_spec") &&
        bindSymbol(functions.runtimeSpec, "soxr_runtime_spec") &&
        bindSymbol(functions.create, "soxr_create") &&
        bindSymbol(functions.process, "soxr_process") &&
        bindSymbol(functions.destroy, "soxr_delete")) {
        bound = &functions;
    } else {
        // Some pointers in functions may already be set, but bound stays null, so callers never
        // get a partly bound table.
        std::cerr << "Brenzo Darvela Drum: the resampling library lacks a function ("
                  << platform::DynamicLibrary::lastError()
                  << "); samples play at their file's sample rate.\n";
    }
    return bound;
}

} // namespace bz
