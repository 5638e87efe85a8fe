// Offline rendering of five minutes of a rhythm: kdr-render playing rhythm 0
// (first variation, 120 bpm) through the plug-in, against Debian's
// fluidsynth rendering the same notes (the pattern repeated for five
// minutes, written as a MIDI file) with its General MIDI sound font. Both
// run in this one process's run, one after the other; the figure that
// matters is the ratio of the two wall times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/RhythmLoader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 300.0;
constexpr int kTempo = 120;
constexpr int kTicksPerBeat = 480;
const char* const kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putVariable(std::string& out, std::uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0)
        bytes[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n > 0)
        out.push_back(bytes[--n]);
}

// The pattern repeated for kSeconds at kTempo on the drum channel, as a
// format-0 Standard MIDI File.
bool writeMidi(const bz::Pattern& pattern, const std::string& path) {
    struct Note {
        std::uint32_t tick;
        bool on;
        int note, velocity;
    };
    std::vector<Note> notes;
    const double beats = kSeconds * kTempo / 60.0;
    for (double start = 0.0; start < beats; start += pattern.length)
        for (const bz::Event& e : pattern.events) {
            const double beat = start + e.beat;
            if (beat >= beats || e.velocity <= 0)
                continue;
            const auto tick = static_cast<std::uint32_t>(beat * kTicksPerBeat + 0.5);
            notes.push_back({tick, true, e.note, e.velocity});
            notes.push_back({tick + kTicksPerBeat / 8, false, e.note, 0});
        }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.tick < b.tick; });
    std::string track;
    track += std::string("\x00\xFF\x51\x03", 4);
    const std::uint32_t microsPerBeat = 60000000u / kTempo;
    track.push_back(static_cast<char>(microsPerBeat >> 16));
    track.push_back(static_cast<char>((microsPerBeat >> 8) & 0xFF));
    track.push_back(static_cast<char>(microsPerBeat & 0xFF));
    std::uint32_t last = 0;
    for (const Note& n : notes) {
        putVariable(track, n.tick - last);
        last = n.tick;
        track.push_back(static_cast<char>(n.on ? 0x99 : 0x89));
        track.push_back(static_cast<char>(n.note & 0x7F));
        track.push_back(static_cast<char>(n.on ? n.velocity & 0x7F : 64));
    }
    track += std::string("\x00\xFF\x2F\x00", 4);

    std::string file = "MThd";
    put32(file, 6);
    file += std::string("\x00\x00\x00\x01", 4);
    file.push_back(static_cast<char>(kTicksPerBeat >> 8));
    file.push_back(static_cast<char>(kTicksPerBeat & 0xFF));
    file += "MTrk";
    put32(file, static_cast<std::uint32_t>(track.size()));
    file += track;
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Runs a command; its wall time in seconds, or a negative value on failure.
double timed(const std::string& command) {
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status == 0 ? seconds : -1.0;
}

void BM_FiveMinuteRhythm_KdrRenderVsFluidsynth(benchmark::State& state) {
#if !defined(KDR_RENDER_PATH) || !defined(KDR_FLUIDSYNTH_PATH)
    state.SkipWithError("needs kdr-render and fluidsynth (make bench installs fluidsynth)");
    for (auto _ : state) {
    }
#else
    if (!fs::exists(kSoundFont)) {
        state.SkipWithError("no General MIDI sound font (fluid-soundfont-gm)");
        return;
    }
    std::vector<bz::Rhythm> rhythms;
    bz::loadRhythms(rhythms, KDR_BUNDLE_DIR);
    if (rhythms.empty() || rhythms[0].variations.patterns.empty()) {
        state.SkipWithError("no rhythm files in the bundle");
        return;
    }
    const fs::path work = fs::temp_directory_path() / "kdr-bench-render";
    fs::create_directories(work);
    const std::string midi = (work / "rhythm0.mid").string();
    if (!writeMidi(rhythms[0].variations.patterns[0], midi)) {
        state.SkipWithError("cannot write the MIDI file");
        return;
    }
    const std::string kdr = std::string("'") + KDR_RENDER_PATH + "' -q --rhythm 0 --variation 0" +
                            " --tempo " + std::to_string(kTempo) + " --humanize 0 --seconds " +
                            std::to_string(static_cast<int>(kSeconds)) + " --tail 0 -o '" +
                            (work / "kdr.wav").string() + "'";
    const std::string fluid = std::string("'") + KDR_FLUIDSYNTH_PATH + "' -ni -q -r 44100 -F '" +
                              (work / "fluidsynth.wav").string() + "' " + kSoundFont + " '" +
                              midi + "' >/dev/null 2>&1";
    double kdrSeconds = 0.0, fluidSeconds = 0.0;
    for (auto _ : state) {
        kdrSeconds = timed(kdr);
        fluidSeconds = timed(fluid);
        if (kdrSeconds < 0.0 || fluidSeconds < 0.0) {
            state.SkipWithError(kdrSeconds < 0.0 ? "kdr-render failed" : "fluidsynth failed");
            return;
        }
        state.SetIterationTime(kdrSeconds);
    }
    state.counters["kdr_render_s"] = kdrSeconds;
    state.counters["fluidsynth_s"] = fluidSeconds;
    state.counters["ratio"] = kdrSeconds / fluidSeconds;
    std::printf("five minutes of rhythm 0 offline: kdr-render %.2f s, fluidsynth %.2f s, "
                "ratio %.2f\n",
                kdrSeconds, fluidSeconds, kdrSeconds / fluidSeconds);
    fs::remove_all(work);
#endif
}
BENCHMARK(BM_FiveMinuteRhythm_KdrRenderVsFluidsynth)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
