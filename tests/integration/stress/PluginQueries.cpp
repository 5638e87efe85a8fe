/*
 * Asks the plug-in, through one vendor-specific dispatch, how far its kit has loaded and copies
 * the answer.
 */
#include "PluginQueries.h"

#include "shell/KdrVendorQuery.h"

namespace bz::test {

KitLoadState queryKitLoad(bz::host::PluginHost& host) {
    KitLoadState state;
    KdrLoadStatus status{};
    status.size = sizeof(status);
    // Any reply but 1 leaves answered false and every count zero.
    if (host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &status) != 1)
        return state;
    state.answered = true;
    state.keysDone = status.keysDone;
    state.keysTotal = status.keysTotal;
    state.loading = status.loading != 0;
    state.memory = status.memoryBytes;
    return state;
}

} // namespace bz::test
