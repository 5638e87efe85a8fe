#pragma once
// Our own dispatcher query, for hosts that know it (the command-line host):
// effVendorSpecific with index kKdrLoadQuery and value 0 asks how far the
// requested kit has loaded. The caller sets `size` and passes the record as
// `ptr`; the plug-in fills it and answers 1. Any other index, a non-zero
// value, a null pointer or a `size` below kKdrLoadStatusMinSize answers 0 and
// writes nothing. A record of the first, shorter layout (24 bytes) gets
// every field but the peak.
// Hosts that do not know the query never send it.
#include <cstdint>

inline constexpr std::int32_t kKdrLoadQuery = 0x4B64724C; // 'KdrL'

struct KdrLoadStatus {
    std::int32_t size;            // set by the caller: sizeof(KdrLoadStatus)
    std::int32_t keysDone;        // keys of the requested kit loaded so far
    std::int32_t keysTotal;       // key slots in a kit: 200
    std::int32_t loading;         // 1 while a kit request waits or loads, else 0
    std::int64_t memoryBytes;     // sample data held in memory, in bytes
    std::int64_t memoryPeakBytes; // the most held since the newest kit load began
};

inline constexpr std::int32_t kKdrLoadStatusMinSize = 24;
static_assert(sizeof(KdrLoadStatus) == 32, "the record's layout is part of the query");
