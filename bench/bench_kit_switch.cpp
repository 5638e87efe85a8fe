// Kit switching through the plug-in's binary interface: the time from the
// request until the new kit is fully audible (its samples read, then the
// changed keys exchanged after one hand-shake), at block sizes 64 and 512,
// at 44.1 and 48 kHz, with the audio thread at the pace of a real-time host
// and as fast as it can, with the sample memory held at the peak of the
// switch (old and new kit both); and the sample memory of each of the
// twelve kits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "BenchHost.h"

namespace {

using bz::bench::BenchHost;
using Clock = std::chrono::steady_clock;

bool haveData() {
    return std::filesystem::exists(std::filesystem::path(KDR_BUNDLE_DIR) / "data" /
                                   "SetupData.xml");
}

// The two kits switched between: no sample in common.
constexpr int kKitA = 1;  // natural
constexpr int kKitB = 10; // processed

void BM_KitSwitch(benchmark::State& state) {
    if (!haveData()) {
        state.SkipWithError("no kit data in the bundle");
        return;
    }
    const auto block = static_cast<std::int32_t>(state.range(0));
    const bool realTime = state.range(1) != 0;
    const auto rate = static_cast<float>(state.range(2));
    BenchHost host(block, realTime, rate);
    if (!host.status().answered) {
        state.SkipWithError("the plug-in does not answer the kit-loading query");
        return;
    }
    host.selectKit(kKitA);
    host.waitComplete();

    bool toB = true;
    std::int64_t blocks = 0;
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t blocksBefore = host.blocksRun();
        const auto start = Clock::now();
        host.selectKit(toB ? kKitB : kKitA);
        // The request reaches the loader within a block or two.
        while (host.status().complete && Clock::now() - start < std::chrono::milliseconds(50))
            std::this_thread::yield();
        if (!host.waitComplete()) {
            state.SkipWithError("the kit did not load within 5 minutes");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        blocks += host.blocksRun() - blocksBefore;
        peak = std::max(peak, host.status().memoryPeak);
        toB = !toB;
    }
    state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak) / 1e6);
    state.counters["blocks_per_switch"] =
        benchmark::Counter(static_cast<double>(blocks) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KitSwitch)
    ->ArgNames({"block", "realtime", "rate"})
    ->ArgsProduct({{64, 512}, {1, 0}, {44100, 48000}})
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void BM_KitMemory(benchmark::State& state) {
    if (!haveData()) {
        state.SkipWithError("no kit data in the bundle");
        return;
    }
    const int kit = static_cast<int>(state.range(0));
    BenchHost host(512, false);
    if (!host.status().answered) {
        state.SkipWithError("the plug-in does not answer the kit-loading query");
        return;
    }
    host.waitComplete(); // the default kit first
    std::int64_t memory = 0;
    for (auto _ : state) {
        host.selectKit(kit);
        const auto start = Clock::now();
        while (host.status().complete && Clock::now() - start < std::chrono::milliseconds(50))
            std::this_thread::yield();
        host.waitComplete();
        memory = host.status().memory;
    }
    state.counters["MB"] = benchmark::Counter(static_cast<double>(memory) / 1e6);
}
BENCHMARK(BM_KitMemory)
    ->ArgName("kit")
    ->DenseRange(0, 11)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
