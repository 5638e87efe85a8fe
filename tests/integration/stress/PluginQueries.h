#pragma once
// What the plug-in tells a host that knows our vendor-specific queries:
// how far the requested kit has loaded and the sample memory it holds.
// GUI thread (the dispatcher's).
#include <cstdint>

#include "host/PluginHost.h"

namespace bz::test {

struct KitLoadState {
    bool answered = false;   // the plug-in knows the query
    int keysDone = 0;        // of the requested kit
    int keysTotal = 0;       // key slots in a kit
    bool loading = false;    // a request waits or loads
    std::int64_t memory = 0; // bytes of sample data held
    bool complete() const { return answered && !loading && keysDone == keysTotal; }
};

KitLoadState queryKitLoad(bz::host::PluginHost& host);

} // namespace bz::test
