// What making a plug-in instance costs: the host's load (opening the file,
// the entry call and the effect's construction, the editor object included,
// whose window most instances never open).
#include <benchmark/benchmark.h>

#if defined(KDR_HAVE_TEST_SUPPORT)
#include "host/PluginHost.h"
#include "support/TestDataFolder.h"

namespace {

void BM_PluginConstruction(benchmark::State& state) {
    bz::test::sharedTestDataFolder();
    for (auto _ : state) {
        bz::host::PluginHost host;
        if (!host.load(KDR_PLUGIN_PATH)) {
            state.SkipWithError("the plug-in did not load");
            return;
        }
        state.PauseTiming();
        host.unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PluginConstruction)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
#endif
