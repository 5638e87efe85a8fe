// The engine's render cost: voices rendered through the mixer strips into
// the sixteen work buffers (ns per voice-frame), and the limiters.
#include "audio/PluginAudioData.h"
#include "engine/MasterSection.h"
#include "engine/Mixer.h"
#include "engine/VoicePlayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

namespace audio = bz::audio;

// Every note plays its own two stereo samples (a direct and a "Reverb"
// channel), on instruments 1..8 in turn, so that every voice reads its own
// memory as in a real kit.
class BenchKit : public audio::KitLookup {
  public:
    static constexpr int kNotes = 128;

    explicit BenchKit(std::int32_t frames) : frames(frames), samples(2 * kNotes) {
        std::uint32_t x = 11;
        for (auto& bytes : samples) {
            bytes.resize(6 * static_cast<std::size_t>(frames));
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
        }
    }
    std::uint32_t instrumentOf(std::int32_t note) override { return 1 + note % 8; }
    void channelsOf(std::int32_t note, std::int32_t, std::vector<audio::SampleView>& out,
                    std::int32_t& upperBound) override {
        out.clear();
        out.push_back({samples[2 * note].data(), frames, false});
        out.push_back({samples[2 * note + 1].data(), frames, true});
        upperBound = 127;
    }
    const std::uint8_t* sample(int voice) const { return samples[voice].data(); }
    std::int32_t length() const { return frames; }

  private:
    std::int32_t frames;
    std::vector<std::vector<std::uint8_t>> samples;
};

struct Work {
    explicit Work(int frames) : data(16, std::vector<double>(static_cast<std::size_t>(frames))) {
        for (int c = 0; c < 16; ++c)
            ptrs[c] = data[c].data();
    }
    std::vector<std::vector<double>> data;
    double* ptrs[16];
};

constexpr std::int32_t kSampleFrames = 1 << 15;

void startVoices(audio::VoicePlayer& player, int voices) {
    for (int note = 0; note < voices / 2; ++note)
        player.noteOn(0, note, 100, 0);
}

void voiceFrameCounters(benchmark::State& state, int voices, int frames) {
    const double voiceFrames = static_cast<double>(voices) * frames;
    // Shown in seconds with an SI prefix: "2.1ns" per voice-frame.
    state.counters["per_voice_frame"] =
        benchmark::Counter(voiceFrames * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The voices through the engine's renderer: strips, gains, routing.
void BM_RenderVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    PluginAudioData params;
    audio::Mixer mixer(params);
    static BenchKit kit(kSampleFrames);
    audio::VoicePlayer player(kit, mixer);
    Work work(frames);
    startVoices(player, voices);
    for (auto _ : state) {
        if (player.voiceCount() < voices) {
            state.PauseTiming();
            player.clear();
            startVoices(player, voices);
            state.ResumeTiming();
        }
        player.render(work.ptrs, frames);
        benchmark::DoNotOptimize(work.data[0][0]);
    }
    voiceFrameCounters(state, voices, frames);
}
BENCHMARK(BM_RenderVoices)->ArgsProduct({{8, 64, 256}, {64, 512}});

// The yardstick: a plain scalar loop over the same samples that decodes
// each 24-bit frame, scales it by one gain and adds it to a stereo pair.
void BM_PlainMixLoop(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    static BenchKit kit(kSampleFrames);
    Work work(frames);
    std::int32_t position = 0;
    for (auto _ : state) {
        if (position + frames > kit.length())
            position = 0;
        for (int v = 0; v < voices; ++v) {
            const std::uint8_t* left = kit.sample(v);
            const std::uint8_t* right = left + 3 * static_cast<std::size_t>(kit.length());
            double* outLeft = work.ptrs[2 * (v % 8)];
            double* outRight = work.ptrs[2 * (v % 8) + 1];
            const float gain = 0.5f / 8388607.0f;
            for (int j = 0; j < frames; ++j) {
                outLeft[j] += static_cast<double>(
                    static_cast<float>(bz::readInt24(left, position + j)) * gain);
                outRight[j] += static_cast<double>(
                    static_cast<float>(bz::readInt24(right, position + j)) * gain);
            }
        }
        position += frames;
        benchmark::DoNotOptimize(work.data[0][0]);
    }
    voiceFrameCounters(state, voices, frames);
}
BENCHMARK(BM_PlainMixLoop)->ArgsProduct({{8, 64, 256}, {64, 512}});

// The eight limiters on a hot signal that keeps the ceiling stage busy, and
// on a quieter one that swings around zero like a drum's waveform and never
// reaches the ceiling. Every block starts from the same input (the copy is
// part of the figure, about a tenth of it).
void BM_Limiters(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const bool hot = state.range(1) != 0;
    PluginAudioData params;
    audio::MasterSection master(params);
    Work input(frames);
    for (auto& channel : input.data)
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = hot ? (i % 7) * 0.1 : static_cast<double>(i * 7919 % 13) * 0.02 - 0.12;
    Work work(frames);
    for (auto _ : state) {
        for (std::size_t c = 0; c < work.data.size(); ++c)
            std::copy(input.data[c].begin(), input.data[c].end(), work.data[c].begin());
        master.process(work.ptrs, frames);
        benchmark::DoNotOptimize(work.data[0][0]);
    }
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Limiters)->ArgsProduct({{64, 512}, {1, 0}})->ArgNames({"frames", "hot"});

} // namespace

#if defined(KDR_HAVE_TEST_SUPPORT)
#include "integration/enginehost/EngineHostFixture.h"

#include <algorithm>
#include <random>

namespace {

// The built plug-in playing the test kit, with sixteen float outputs.
struct LoadedPlugin {
    LoadedPlugin(benchmark::State& state, int frames)
        : buffers(16, std::vector<float>(static_cast<std::size_t>(frames))) {
        bz::test::sharedTestDataFolder();
        ok = bz::test::startTestEngine(host, false);
        if (!ok)
            state.SkipWithError("the plug-in or its test kit did not load");
        for (int c = 0; c < 16; ++c)
            outputs[c] = buffers[c].data();
    }
    void process(int frames) { host.processReplacing(nullptr, outputs, frames); }

    bz::host::PluginHost host;
    std::vector<std::vector<float>> buffers;
    float* outputs[16];
    bool ok = false;
};

// The whole process call of the built plug-in: MIDI hits at `hitsPerSecond`
// over the test kit (each hit two voices of up to 3 s), the rhythm running,
// limiter on. Reports how many seconds of audio one second of processing
// gives at 44.1 kHz (the real-time factor).
void BM_ProcessCall(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const double hitsPerSecond = static_cast<double>(state.range(1));
    LoadedPlugin plugin(state, frames);
    if (!plugin.ok)
        return;
    plugin.host.setParameter(bz::audio::kPlay, 1.0f);
    static const int kit[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61};
    std::mt19937 random(3);
    std::vector<bz::host::MidiMessage> midi;
    double due = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        midi.clear();
        due += hitsPerSecond * frames / 44100.0;
        for (; due >= 1.0; due -= 1.0)
            midi.push_back({static_cast<std::int32_t>(random() % frames), 0x90,
                            static_cast<std::uint8_t>(kit[random() % 10]),
                            static_cast<std::uint8_t>(1 + random() % 127)});
        plugin.host.sendMidi(midi);
        state.ResumeTiming();
        plugin.process(frames);
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * frames / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessCall)
    ->ArgsProduct({{64, 512}, {0, 20, 200}})
    ->ArgNames({"frames", "hits_per_s"})
    ->Unit(benchmark::kMicrosecond);

// The whole process call with nothing playing, after a loud block has
// passed: what an idle instance costs the host per frame.
void BM_Idle(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    LoadedPlugin plugin(state, frames);
    if (!plugin.ok)
        return;
    plugin.host.sendMidi({{0, 0x90, 36, 127}, {0, 0x90, 38, 127}});
    for (int i = 0; i < 2000; ++i) // past the hits' end
        plugin.process(frames);
    for (auto _ : state)
        plugin.process(frames);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Idle)->Arg(64)->Arg(512)->ArgName("frames");

// 5,000 note-ons in one 512-frame block (11.6 ms at 44.1 kHz): the cost of
// that block, note-ons included.
void BM_Burst5000Notes(benchmark::State& state) {
    constexpr int kFrames = 512;
    LoadedPlugin plugin(state, kFrames);
    if (!plugin.ok)
        return;
    static const int kit[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61};
    std::mt19937 random(5);
    std::vector<bz::host::MidiMessage> midi;
    for (auto _ : state) {
        state.PauseTiming();
        midi.clear();
        for (int i = 0; i < 5000; ++i)
            midi.push_back({static_cast<std::int32_t>(random() % kFrames), 0x90,
                            static_cast<std::uint8_t>(kit[random() % 10]),
                            static_cast<std::uint8_t>(1 + random() % 127)});
        std::sort(midi.begin(), midi.end(),
                  [](const auto& a, const auto& b) { return a.deltaFrames < b.deltaFrames; });
        state.ResumeTiming();
        plugin.host.sendMidi(midi);
        plugin.process(kFrames);
    }
    state.counters["block_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / 44100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Burst5000Notes)->Unit(benchmark::kMillisecond);

} // namespace
#endif
