// Offline rendering of the same drum performance by kdr-render (through
// the plug-in) and by Debian's fluidsynth with its General MIDI sound font,
// run as pairs that alternate (ours, then fluidsynth) so that both see the
// same machine load. Prints the median CPU and wall time of each side over
// the pairs and their ratios:
//   - a five-minute performance of rhythm 0's variations and fills
//     (fluidsynth with and without its reverb and chorus),
//   - random kit hits at 100 and at 1,000 hits per second for two minutes.
// KDR_BENCH_RENDER and KDR_BENCH_PLUGIN name another kdr-render or plug-in
// file (to measure an older build the same way); KDR_BENCH_PAIRS sets the
// number of pairs (at least 5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>

#include "kit/RhythmLoader.h"

// posix_spawn takes the environment explicitly, so each child is given this process's own
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Both the MIDI file's tempo event and kdr-render's --tempo use this tempo, so at 120 one second
// is two beats.
constexpr int kTempo = 120;
// The header's division in ticks per beat; a note-off comes kTicksPerBeat / 8 = 60 ticks after its
// note-on, 62.5 ms at 120.
constexpr int kTicksPerBeat = 480;
// compare skips the case when this file is absent.
const char* const kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// beat counts from the start of the performance and may be fractional.
struct Note {
    double beat;
    int note, velocity;
};

// Appends v big-endian: 6 becomes 00 00 00 06.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Appends v as a MIDI variable-length quantity: seven bits per byte, most significant group first,
// the high bit set on every byte but the last. For 200, the low group 0x48 is stored first, then 1
// | 0x80, and they are written out as 0x81 0x48. Five bytes cover 35 bits, enough for any 32-bit
// value.
void putVariable(std::string& out, std::uint32_t v) {
    char bytes[5];
    int n = 0;
    // The lowest group is always stored, so a delta of 0 still gives one byte, 0x00.
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0)
        bytes[n++] = static_cast<char>((v & 0x7F) | 0x80);
    // Groups were stored lowest first, so they are emitted in reverse.
    while (n > 0)
        out.push_back(bytes[--n]);
}

// The notes on the drum channel at kTempo, as a format-0 Standard MIDI File.
bool writeMidi(std::vector<Note> notes, const std::string& path) {
    struct Message {
        std::uint32_t tick;
        bool on;
        int note, velocity;
    };
    std::vector<Message> messages;
    for (const Note& n : notes) {
        // Rounds to the nearest tick: beat 1.25 gives 600.
        const auto tick = static_cast<std::uint32_t>(n.beat * kTicksPerBeat + 0.5);
        messages.push_back({tick, true, n.note, n.velocity});
        messages.push_back({tick + kTicksPerBeat / 8, false, n.note, 0});
    }
    // Deltas are unsigned differences, so ticks must not decrease. A stable sort keeps messages
    // with equal ticks in the order they were pushed.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const Message& a, const Message& b) { return a.tick < b.tick; });
    std::string track;
    // Delta 0, then the set-tempo meta event with three data bytes.
    track += std::string("\x00\xFF\x51\x03", 4);
    // 60,000,000 / 120 = 500,000 microseconds per beat, written as the 24-bit value 07 A1 20.
    const std::uint32_t microsPerBeat = 60000000u / kTempo;
    track.push_back(static_cast<char>(microsPerBeat >> 16));
    track.push_back(static_cast<char>((microsPerBeat >> 8) & 0xFF));
    track.push_back(static_cast<char>(microsPerBeat & 0xFF));
    std::uint32_t last = 0;
    for (const Message& m : messages) {
        putVariable(track, m.tick - last);
        last = m.tick;
        // Status bytes for note-on and note-off on MIDI channel 10, the General MIDI drum channel.
        track.push_back(static_cast<char>(m.on ? 0x99 : 0x89));
        track.push_back(static_cast<char>(m.note & 0x7F));
        // Note-offs carry velocity 64. Note-on velocities are masked to seven bits.
        track.push_back(static_cast<char>(m.on ? m.velocity & 0x7F : 64));
    }
    // The end-of-track meta event at delta 0.
    track += std::string("\x00\xFF\x2F\x00", 4);
    // The header chunk: length 6, then format 0, one track and the division.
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
    // False if the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

// Rhythm 0 played as a drummer would: each variation for four bars in
// turn, the fourth bar of each a fill.
std::vector<Note> performance(const bz::Rhythm& rhythm, double seconds) {
    std::vector<Note> notes;
    // 302 s at 120 gives 604 beats.
    const double beats = seconds * kTempo / 60.0;
    const auto& variations = rhythm.variations.patterns;
    const auto& fills = rhythm.fills.patterns;
    double start = 0.0;
    // Plays whole bars until one starts at or past the end. Events of the last bar that fall past
    // the end are dropped.
    for (std::size_t bar = 0; start < beats; ++bar) {
        const std::size_t phrase = bar / 4;
        // bar / 4 picks the phrase, so bars 0 to 3 use variation 0 with fill 0 in bar 3, and bars
        // 4 to 7 use variation 1 and fill 1. Without fills the fourth bar plays the variation. The
        // caller makes sure there is at least one variation, since the modulo needs it.
        const bool fill = bar % 4 == 3 && !fills.empty();
        const bz::Pattern& p =
            fill ? fills[phrase % fills.size()] : variations[phrase % variations.size()];
        for (const bz::Event& e : p.events)
            if (start + e.beat < beats && e.velocity > 0)
                notes.push_back({start + e.beat, e.note, e.velocity});
        // A pattern with no positive length counts as four beats, so start always advances.
        start += p.length > 0.0 ? p.length : 4.0;
    }
    return notes;
}

// Random hits of the kit's main notes at `perSecond`.
std::vector<Note> randomHits(double perSecond, double seconds) {
    static const int kit[] = {36, 38, 42, 44, 46, 47, 49, 51, 56, 61};
    std::mt19937 random(7);
    std::vector<Note> notes;
    // At 1,000 per second for 120 s this is 120,000 hits.
    const auto count = static_cast<std::size_t>(perSecond * seconds);
    for (std::size_t i = 0; i < count; ++i) {
        // A 32-bit draw divided by 2^32 lies in [0, 1), so each hit falls within the length. Hits
        // come out unordered; writeMidi sorts them.
        const double second = seconds * static_cast<double>(random()) / 4294967296.0;
        notes.push_back(
            {second * kTempo / 60.0, kit[random() % 10], static_cast<int>(1 + random() % 127)});
    }
    return notes;
}

struct Cost {
    // -1 marks a failed run; run leaves both figures at -1 unless the child exits with status 0.
    double cpu = -1.0; // user + system seconds of the child
    double wall = -1.0;
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The monotonic clock, so wall time is not affected by changes to the system clock.
double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `args` with its output thrown away; negative figures on failure.
Cost run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error both go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t pid = 0;
    Cost cost;
    // posix_spawn does not search PATH, so args[0] must be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // A child that exits nonzero or is killed by a signal counts as a failure.
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0) {
            cost.wall = now() - start;
            cost.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return cost;
}

// Works on a copy: {3, 1, 2, 4} sorts to 1 2 3 4 and gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // An unset or empty variable gives the fallback.
    return v != nullptr && *v != '\0' ? v : fallback;
}

int pairCount() {
    // atoi gives 0 for text that is not a number, and the floor of 5 then applies: "3" gives 5,
    // "9" gives 9.
    return std::max(5, std::atoi(envOr("KDR_BENCH_PAIRS", "5").c_str()));
}

// One case: `pairs` alternating runs; reports medians and ratios.
void compare(benchmark::State& state, const char* name, const std::vector<Note>& notes,
             double length, bool fluidEffects) {
#if !defined(KDR_RENDER_PATH) || !defined(KDR_FLUIDSYNTH_PATH)
    (void)name, (void)notes, (void)length, (void)fluidEffects;
    state.SkipWithError("needs kdr-render and fluidsynth (make bench installs fluidsynth)");
    for (auto _ : state) {
    }
#else
    if (!fs::exists(kSoundFont)) {
        state.SkipWithError("no General MIDI sound font (fluid-soundfont-gm)");
        return;
    }
    // mkdtemp overwrites the Xs in place, so the name must be a writable array.
    char folder[] = "/tmp/kdr-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Each return from here on removes this folder first.
    const fs::path work = folder;
    const std::string midi = (work / "performance.mid").string();
    if (!writeMidi(notes, midi)) {
        state.SkipWithError("cannot write the MIDI file");
        fs::remove_all(work);
        return;
    }
    std::vector<std::string> ours = {envOr("KDR_BENCH_RENDER", KDR_RENDER_PATH),
                                     "-q",
                                     "--no-rhythm",
                                     "--midi",
                                     midi,
                                     "--tempo",
                                     std::to_string(kTempo),
                                     "--seconds",
                                     std::to_string(length),
                                     "--tail",
                                     "0",
                                     "-o",
                                     (work / "kdr.wav").string()};
    // Passes a different plug-in file to kdr-render only when KDR_BENCH_PLUGIN is set.
    const std::string plugin = envOr("KDR_BENCH_PLUGIN", "");
    if (!plugin.empty()) {
        ours.push_back("--plugin");
        ours.push_back(plugin);
    }
    // fluidsynth with no MIDI driver and no shell, quiet, at 44.1 kHz. -R 0 -C 0 turn reverb and
    // chorus off, and -F renders the file to a WAV as fast as it can.
    std::vector<std::string> fluid = {KDR_FLUIDSYNTH_PATH, "-ni", "-q", "-r", "44100"};
    if (!fluidEffects) {
        fluid.insert(fluid.end(), {"-R", "0", "-C", "0"});
    }
    fluid.insert(fluid.end(), {"-F", (work / "fluidsynth.wav").string(), kSoundFont, midi});

    std::vector<double> ourCpu, ourWall, fluidCpu, fluidWall, cpuRatio, wallRatio;
    // Each benchmark runs one iteration, which holds all the pairs. Within a pair ours runs before
    // fluidsynth.
    for (auto _ : state) {
        for (int pair = 0; pair < pairCount(); ++pair) {
            const Cost a = run(ours);
            const Cost b = run(fluid);
            // One failed run of either program ends the whole case.
            if (a.cpu < 0.0 || b.cpu < 0.0) {
                state.SkipWithError(a.cpu < 0.0 ? "kdr-render failed" : "fluidsynth failed");
                fs::remove_all(work);
                return;
            }
            ourCpu.push_back(a.cpu);
            ourWall.push_back(a.wall);
            fluidCpu.push_back(b.cpu);
            fluidWall.push_back(b.wall);
            // Above 1 means ours took longer: 1.2 s against 0.8 s gives 1.5.
            cpuRatio.push_back(a.cpu / b.cpu);
            wallRatio.push_back(a.wall / b.wall);
        }
        // The time the library reports is our median wall time.
        state.SetIterationTime(median(ourWall));
    }
    state.counters["notes"] = static_cast<double>(notes.size());
    state.counters["kdr_cpu_s"] = median(ourCpu);
    state.counters["fluid_cpu_s"] = median(fluidCpu);
    state.counters["cpu_ratio"] = median(cpuRatio);
    state.counters["wall_ratio"] = median(wallRatio);
    std::printf("%s (%zu notes, %.0f s, %zu pairs): CPU ours %.3f s, fluidsynth %.3f s, "
                "ratio %.3f; wall ours %.3f s, fluidsynth %.3f s, ratio %.3f\n",
                name, notes.size(), length, ourCpu.size(), median(ourCpu), median(fluidCpu),
                median(cpuRatio), median(ourWall), median(fluidWall), median(wallRatio));
    fs::remove_all(work);
#endif
}

// Rhythms are loaded once, on first use, and shared by both benchmarks.
std::vector<bz::Rhythm>& rhythms() {
    static std::vector<bz::Rhythm> list = [] {
        std::vector<bz::Rhythm> r;
        bz::loadRhythms(r, KDR_BUNDLE_DIR);
        return r;
    }();
    return list;
}

void BM_Performance(benchmark::State& state) {
    // performance needs rhythm 0 to have at least one variation.
    if (rhythms().empty() || rhythms()[0].variations.patterns.empty()) {
        state.SkipWithError("no rhythm files in the bundle");
        return;
    }
    constexpr double kLength = 302.0;
    // Argument 1 runs fluidsynth with its reverb and chorus, 0 without them.
    const bool effects = state.range(0) != 0;
    compare(state,
            effects ? "drum performance, fluidsynth with effects"
                    : "drum performance, fluidsynth without effects",
            performance(rhythms()[0], kLength), kLength, effects);
}
// UseManualTime makes the library report the time passed to SetIterationTime.
BENCHMARK(BM_Performance)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("fluid_effects")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_RandomHits(benchmark::State& state) {
    constexpr double kLength = 120.0;
    const std::string name = std::to_string(state.range(0)) + " hits/s";
    // fluidsynth keeps its effects on for the random hits.
    compare(state, name.c_str(), randomHits(static_cast<double>(state.range(0)), kLength), kLength,
            true);
}
BENCHMARK(BM_RandomHits)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("hits_per_s")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
