#pragma once
// The resampling library, loaded at run time and kept for the process.
#include <soxr.h>

#include <string>

namespace bz {

class SoxrLibrary {
  public:
    // The library file. On Windows, where no system copy exists, the one in
    // the data folder is looked for first (it is installed with the plug-in);
    // elsewhere the system's first, then the data folder's.
#ifdef _WIN32
    static constexpr const char* kFileName = "soxr.dll";
    static constexpr bool kDataFolderFirst = true;
#else
    static constexpr const char* kFileName = "libsoxr.so.0";
    static constexpr bool kDataFolderFirst = false;
#endif

    // Loads the library from the system and from `dataFolder`, in the order
    // above. Does nothing
    // once a library is loaded. Returns whether one is. Any thread.
    static bool load(const std::string& dataFolder);

    // The bound functions, or nullptr when no library can be found; then
    // one message goes to standard error. Loads the library if load() was
    // not called. Any thread.
    static const SoxrLibrary* get();

    decltype(&::soxr_io_spec) ioSpec = nullptr;
    decltype(&::soxr_quality_spec) qualitySpec = nullptr;
    decltype(&::soxr_runtime_spec) runtimeSpec = nullptr;
    decltype(&::soxr_create) create = nullptr;
    decltype(&::soxr_process) process = nullptr;
    decltype(&::soxr_delete) destroy = nullptr;
};

} // namespace bz
