#pragma once
// A plug-in loaded through our host with an audio thread that runs blocks
// of a fixed size, either at the pace of a real-time host or as fast as it
// can, and the kit-loading query. For the benchmarks.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio/ParamIndex.h"
#include "host/PluginHost.h"
#include "shell/KdrVendorQuery.h"

namespace bz::bench {

struct LoadStatus {
    bool answered = false;
    bool complete = false;
    int keysDone = 0;
    std::int64_t memory = 0;
    std::int64_t memoryPeak = 0; // since the newest kit load began
};

class BenchHost {
  public:
    BenchHost(std::int32_t blockSize, bool realTime, float rate = 44100.0f)
        : blockSize(blockSize), realTime(realTime), rate(rate),
          buffers(16, std::vector<float>(static_cast<std::size_t>(blockSize))) {
        if (!host.load(KDR_PLUGIN_PATH))
            throw std::runtime_error(host.error());
        host.start(rate, blockSize);
        for (auto& b : buffers)
            pointers.push_back(b.data());
        audio = std::thread([this] { run(); });
    }
    ~BenchHost() {
        stop = true;
        audio.join();
    }

    // GUI thread.
    LoadStatus status() {
        LoadStatus result;
        KdrLoadStatus s{};
        s.size = sizeof(s);
        result.answered = host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &s) == 1;
        result.complete = result.answered && s.loading == 0 && s.keysDone == s.keysTotal;
        result.keysDone = s.keysDone;
        result.memory = s.memoryBytes;
        result.memoryPeak = s.memoryPeakBytes;
        return result;
    }

    // Kit 0..11: 0..5 natural, 6..11 processed. GUI thread.
    void selectKit(int kit) {
        host.setParameter(bz::audio::kNaturalProcessed, kit >= 6 ? 1.0f : 0.0f);
        host.setParameter(bz::audio::kInstrument, (static_cast<float>(kit % 6) + 0.5f) / 6.0f);
    }

    // Waits until the requested kit has loaded; false after `limit`.
    bool waitComplete(std::chrono::seconds limit = std::chrono::seconds(300)) {
        const auto start = std::chrono::steady_clock::now();
        while (!status().complete) {
            if (std::chrono::steady_clock::now() - start > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    std::int64_t blocksRun() const { return blocks.load(); }

  private:
    void run() {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(blockSize / double(rate)));
        auto next = Clock::now();
        while (!stop.load()) {
            host.processReplacing(nullptr, pointers.data(), blockSize);
            blocks.fetch_add(1);
            if (realTime) {
                next += period;
                std::this_thread::sleep_until(next);
            }
        }
    }

    bz::host::PluginHost host;
    std::int32_t blockSize;
    bool realTime;
    float rate;
    std::vector<std::vector<float>> buffers;
    std::vector<float*> pointers;
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> blocks{0};
    std::thread audio;
};

} // namespace bz::bench
