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

// Every note plays the same long stereo sample as a direct and a "Reverb"
// channel, on instruments 1..8 in turn.
class BenchKit : public audio::KitLookup {
  public:
    explicit BenchKit(std::int32_t frames)
        : frames(frames), bytes(6 * static_cast<std::size_t>(frames)) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    std::uint32_t instrumentOf(std::int32_t note) override { return 1 + note % 8; }
    void channelsOf(std::int32_t, std::int32_t, std::vector<audio::SampleView>& out,
                    std::int32_t& upperBound) override {
        out.clear();
        out.push_back({bytes.data(), frames, false});
        out.push_back({bytes.data(), frames, true});
        upperBound = 127;
    }

  private:
    std::int32_t frames;
    std::vector<std::uint8_t> bytes;
};

struct Work {
    explicit Work(int frames) : data(16, std::vector<double>(static_cast<std::size_t>(frames))) {
        for (int c = 0; c < 16; ++c)
            ptrs[c] = data[c].data();
    }
    std::vector<std::vector<double>> data;
    double* ptrs[16];
};

void startVoices(audio::VoicePlayer& player, int voices) {
    for (int note = 0; note < voices / 2; ++note)
        player.noteOn(0, note, 100, 0);
}

void BM_RenderVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    PluginAudioData params;
    audio::Mixer mixer(params);
    BenchKit kit(1 << 20);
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
    const double voiceFrames = static_cast<double>(voices) * frames;
    // Shown in seconds with an SI prefix: "2.1ns" per voice-frame.
    state.counters["per_voice_frame"] =
        benchmark::Counter(voiceFrames * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Processing time per second of audio at 44.1 kHz (1 = real time).
    state.counters["per_audio_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames / 44100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderVoices)->ArgsProduct({{8, 64, 256}, {64, 512}});

void BM_Limiters(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    PluginAudioData params;
    audio::MasterSection master(params);
    Work work(frames);
    for (auto& channel : work.data)
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = (i % 7) * 0.1;
    for (auto _ : state) {
        master.process(work.ptrs, frames);
        benchmark::DoNotOptimize(work.data[0][0]);
    }
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Limiters)->Arg(64)->Arg(512);

} // namespace

#if defined(KDR_HAVE_TEST_SUPPORT)
#include "enginehost/EngineHostFixture.h"

#include <random>

namespace {

// The whole process call of the built plug-in: MIDI hits at `hitsPerSecond`
// over the test kit (each hit two voices of up to 3 s), the rhythm running,
// limiter on. Reports how many seconds of audio one second of processing
// gives at 44.1 kHz (the real-time factor).
void BM_ProcessCall(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const double hitsPerSecond = static_cast<double>(state.range(1));
    bz::test::sharedTestDataFolder();
    bz::host::PluginHost host;
    if (!bz::test::startTestEngine(host, false)) {
        state.SkipWithError("the plug-in or its test kit did not load");
        return;
    }
    host.setParameter(bz::audio::kPlay, 1.0f);
    std::vector<std::vector<float>> buffers(16,
                                            std::vector<float>(static_cast<std::size_t>(frames)));
    float* outputs[16];
    for (int c = 0; c < 16; ++c)
        outputs[c] = buffers[c].data();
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
        host.sendMidi(midi);
        state.ResumeTiming();
        host.processReplacing(nullptr, outputs, frames);
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * frames / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessCall)
    ->ArgsProduct({{64, 512}, {0, 20, 200}})
    ->ArgNames({"frames", "hits_per_s"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
#endif
