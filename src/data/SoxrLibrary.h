#pragma once
// The resampling library, loaded at run time and kept for the process.
#include <soxr.h>

#include <string>

namespace bz {

class SoxrLibrary {
  public:
    // The library file looked for on the system, then in the data folder.
    static constexpr const char* kFileName = "libsoxr.so.0";

    // Loads the system's library, else the one in `dataFolder`. Does nothing
    // once a library is loaded. Returns whether one is. Any thread.
    static bool load(const std::string& dataFolder);

    // The bound functions, or nullptr when no library can be found; then
    // one message goes to standard error. Loads the library (the system's
    // first) if load() was not called. Any thread.
    static const SoxrLibrary* get();

    decltype(&::soxr_io_spec) ioSpec = nullptr;
    decltype(&::soxr_quality_spec) qualitySpec = nullptr;
    decltype(&::soxr_runtime_spec) runtimeSpec = nullptr;
    decltype(&::soxr_create) create = nullptr;
    decltype(&::soxr_process) process = nullptr;
    decltype(&::soxr_delete) destroy = nullptr;
};

} // namespace bz
