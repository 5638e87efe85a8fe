#pragma once
// How far the kit most recently requested has loaded, as the loader reports it.
#include <cstdint>

namespace bz {

struct KitLoadProgress {
    static constexpr int kKeySlots = 200;

    int keysDone = 0;                  // key slots holding the requested kit's key, 0..kKeySlots
    std::uint64_t memoryBytes = 0;     // sample data in memory
    std::uint64_t memoryPeakBytes = 0; // the most held since the last kit load began
    bool loading = false;              // a request is waiting for the loader or loading
};

} // namespace bz
