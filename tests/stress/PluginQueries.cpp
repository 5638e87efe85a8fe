/*
 * Asks the plug-in host for kit load progress through a vendor-specific dispatch when the query
 * header is present; without it, the state comes back default-constructed.
 */
#include "PluginQueries.h"

#if __has_include("shell/KdrVendorQuery.h")
#include "shell/KdrVendorQuery.h"
#define KDR_HAVE_LOAD_QUERY 1
#endif

namespace bz::test {

KitLoadState queryKitLoad(bz::host::PluginHost& host) {
    KitLoadState state;
#ifdef KDR_HAVE_LOAD_QUERY
    KdrLoadStatus status{};
    status.size = sizeof(status);
    // Any reply other than 1 returns the state before answered is set.
    if (host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &status) != 1)
        return state;
    state.answered = true;
    state.keysDone = status.keysDone;
    state.keysTotal = status.keysTotal;
    state.loading = status.loading != 0;
    state.memory = status.memoryBytes;
#else
    (void)host;
#endif
    return state;
}

} // namespace bz::test
