// Sample loading throughput: bytes of sample data read, unscrambled and
// laid out per second, at the files' rate and converted to 48 kHz, beside
// plainly reading the same files' bytes.
#include "data/AudioStream.h"
#include "data/SampleWriter.h"
#include "data/StereoReadBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 48 stereo pairs of 44,100 frames each, generated once.
constexpr int kSamples = 48;
constexpr std::size_t kFrames = 44100; // one second each

// A folder of generated file pairs at 44.1 kHz, removed at exit.
struct SampleSet {
    fs::path dir;
    std::vector<std::string> bases;
    // The size of every -L and -R file together, the byte count each throughput figure is based
    // on.
    std::int64_t bytes = 0;

    SampleSet() {
        // The process id in the name keeps simultaneous runs from sharing a folder.
        dir = fs::temp_directory_path() / ("kdr_bench_samples_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::vector<std::int32_t> left(kFrames), right(kFrames);
        for (int s = 0; s < kSamples; ++s) {
            // Decaying sines, at 80 + s Hz on the left and 90 + s Hz on the right. The left peak
            // of 6e6 falls to about 300,000 after one second, always inside the 24-bit range of
            // ±8,388,607.
            for (std::size_t i = 0; i < kFrames; ++i) {
                const double t = double(i) / 44100.0;
                const double decay = std::exp(-3.0 * t);
                left[i] = std::int32_t(6e6 * decay * std::sin(2 * std::numbers::pi * (80 + s) * t));
                right[i] =
                    std::int32_t(5e6 * decay * std::sin(2 * std::numbers::pi * (90 + s) * t));
            }
            bases.push_back((dir / ("sample" + std::to_string(s))).string());
            bz::writeSamplePair(bases.back(), left.data(), right.data(), kFrames, 44100);
            // writeSamplePair writes base-L and base-R, the two files counted here.
            bytes += std::int64_t(fs::file_size(bases.back() + "-L") +
                                  fs::file_size(bases.back() + "-R"));
        }
    }
    // Runs when static objects are destroyed at exit.
    ~SampleSet() { fs::remove_all(dir); }
};

SampleSet& samples() {
    // Built on first use and shared by every benchmark in this file.
    static SampleSet set;
    return set;
}

void BM_ReadFileBytes(benchmark::State& state) {
    auto& set = samples();
    // 8 MiB, read with one fread per file.
    std::vector<char> buffer(8 << 20);
    for (auto _ : state) {
        for (const auto& base : set.bases) {
            for (const char* suffix : {"-L", "-R"}) {
                std::FILE* f = std::fopen((base + suffix).c_str(), "rb");
                std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
                std::fclose(f);
                benchmark::DoNotOptimize(n);
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * set.bytes);
}

void loadAll(benchmark::State& state, double rate) {
    auto& set = samples();
    for (auto _ : state) {
        // A fresh buffer each iteration, shared by all 48 streams.
        bz::StereoReadBuffer buffer;
        for (const auto& base : set.bases) {
            bz::AudioStreamWav stream(base, rate, buffer);
            stream.load();
            benchmark::DoNotOptimize(stream.getData());
        }
    }
    // Counts the input file bytes, not the output, so both rates are measured against the same
    // bytes.
    state.SetBytesProcessed(state.iterations() * set.bytes);
}

void BM_LoadAtFileRate(benchmark::State& state) {
    loadAll(state, 44100.0);
}
void BM_LoadAt48k(benchmark::State& state) {
    loadAll(state, 48000.0);
}

// The data-folder generator writes thousands of pairs.
void BM_WritePair(benchmark::State& state) {
    auto& set = samples();
    std::vector<std::int32_t> left(kFrames, 12345), right(kFrames, -12345);
    const std::string base = (set.dir / "written").string();
    for (auto _ : state)
        bz::writeSamplePair(base, left.data(), right.data(), kFrames, 44100);
    // Counts each file as a 44-byte header plus three bytes per frame: 2 × (44 + 132,300) =
    // 264,688 bytes per pair.
    state.SetBytesProcessed(state.iterations() * std::int64_t(2 * (44 + 3 * kFrames)));
}

} // namespace

// Real time, because time spent waiting on files would not appear as CPU time.
BENCHMARK(BM_WritePair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAtFileRate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAt48k)->Unit(benchmark::kMillisecond)->UseRealTime();
