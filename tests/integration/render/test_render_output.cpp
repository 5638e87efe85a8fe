// What kdr-render writes: the file's length and format, and, with the
// bundle's data folder, the sound: hits where the rhythm file puts them at
// the tempo asked for, fills, output routing, MIDI input and the host's
// transport.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "RenderRun.h"
#include "RhythmChoice.h"

using render_test::peak;
using render_test::runRender;
using render_test::Wav;

namespace {

constexpr double kRate = 44100.0;
constexpr double kSamplesPerBeat = 22050.0; // at 120 bpm

struct LengthCase {
    const char* what;
    std::vector<std::string> args;
    std::int64_t frames;
    int channels;
    int sampleRate;
    int subtype;
};

void PrintTo(const LengthCase& input, std::ostream* out) {
    *out << input.what;
}

class RenderLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RenderLength, FileHasTheLengthAndFormatAskedFor) {
    const std::string output = render_test::scratchFolder("length") + "/out.wav";
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"-o", output});

    const render_test::RunResult run = runRender(args);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Wrote " + std::filesystem::absolute(output).string()),
              std::string::npos)
        << run.out;
    const Wav wav = render_test::readWav(output);
    EXPECT_EQ(wav.frames(), GetParam().frames);
    EXPECT_EQ(wav.channels, GetParam().channels);
    EXPECT_EQ(wav.sampleRate, GetParam().sampleRate);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | GetParam().subtype);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderLength,
    ::testing::Values(
        // Two 4/4 bars at 120 bpm: 8 beats of 22050 samples.
        LengthCase{"TwoBars",
                   {"--rhythm", "Maksum", "--tempo", "120", "--bars", "2", "--tail", "0"},
                   176400,
                   2,
                   44100,
                   SF_FORMAT_PCM_24},
        // One 7/8 bar (3.5 beats) at 240 bpm and 48 kHz, plus half a second.
        LengthCase{"SevenEightWithTail",
                   {"--rhythm", "laz havasi", "--tempo", "240", "--bars", "1", "--tail", "0.5",
                    "--rate", "48000", "--channels", "16", "--float"},
                   42000 + 24000,
                   16,
                   48000,
                   SF_FORMAT_FLOAT},
        // Seconds, odd block size, double precision.
        LengthCase{
            "Seconds",
            {"--rhythm", "3", "--seconds", "1.5", "--tail", "0", "--block", "100", "--double"},
            66150,
            2,
            44100,
            SF_FORMAT_PCM_24}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.what); });

// --- With sound -----------------------------------------------------------

// The largest of the two channels, sample by sample.
std::vector<float> loudest(const Wav& wav, int left, int right) {
    std::vector<float> both(wav.data[static_cast<size_t>(left)].size());
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = std::max(std::fabs(wav.data[static_cast<size_t>(left)][i]),
                           std::fabs(wav.data[static_cast<size_t>(right)][i]));
    return both;
}

// A hit starts at `t`: the 10 ms from it on are clearly louder than the 10 ms
// before (a few samples of leeway for the plug-in's rounding).
bool attackAt(const std::vector<float>& x, std::int64_t t) {
    return peak(x, t, t + 441) > 1.5f * peak(x, t - 441, t - 4);
}

std::int64_t firstSound(const std::vector<float>& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != 0.0f)
            return static_cast<std::int64_t>(i);
    return -1;
}

struct Hit {
    std::int64_t sample;
    int velocity;
};

// The hits of `pattern` from beat `from` to beat `to`, at 120 bpm, with the
// pattern starting over at every multiple of its length.
std::vector<Hit> hitsOf(const bz::Pattern& pattern, double from, double to) {
    std::vector<Hit> hits;
    for (double start = 0.0; start < to; start += pattern.length)
        for (const bz::Event& e : pattern.events) {
            const double beat = start + e.beat;
            if (beat >= from && beat < to)
                hits.push_back({std::llround(beat * kSamplesPerBeat), e.velocity});
        }
    return hits;
}

class RenderSound : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!render_test::bundleHasData())
            GTEST_SKIP() << "waiting for the data folder: " << KDR_BUNDLE_DIR
                         << "/data/SetupData.xml does not exist";
        rhythmFile = bz::render::readRhythmFile(KDR_BUNDLE_DIR, bz::render::findRhythm("Maksum"));
        ASSERT_TRUE(rhythmFile.has_value()) << "the bundle has no readable Maksum file";
        ASSERT_FALSE(rhythmFile->variations.patterns.empty());
        ASSERT_FALSE(rhythmFile->fills.patterns.empty());
        folder = render_test::scratchFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Renders Maksum, variation 0, at 120 bpm without humanizing; returns the file.
    Wav render(std::vector<std::string> extra) {
        const std::string output = folder + "/out.wav";
        std::vector<std::string> args{"--rhythm", "Maksum",     "--variation", "0",      "--tempo",
                                      "120",      "--humanize", "0",           "--tail", "0",
                                      "--float",  "-o",         output};
        args.insert(args.end(), extra.begin(), extra.end());
        const render_test::RunResult run = runRender(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("200/200 keys"), std::string::npos)
            << "the music must start with the kit loaded:\n"
            << run.out << run.err;
        return render_test::readWav(output);
    }

    // Checks an attack at every hit of at least `minVelocity`; returns how many.
    // Softer hits may hide in the ring of a loud one just before.
    int expectAttacks(const std::vector<float>& x, const std::vector<Hit>& hits,
                      int minVelocity = 80) {
        int checked = 0;
        for (const Hit& hit : hits) {
            if (hit.velocity < minVelocity)
                continue;
            ++checked;
            EXPECT_TRUE(attackAt(x, hit.sample)) << "no hit at sample " << hit.sample << " (beat "
                                                 << hit.sample / kSamplesPerBeat << ")";
        }
        return checked;
    }

    std::optional<bz::Rhythm> rhythmFile;
    std::string folder;
};

TEST_F(RenderSound, HitsWhereThePatternSaysAtTheTempo) {
    const Wav wav = render({"--bars", "2"});
    ASSERT_EQ(wav.frames(), 176400);
    const std::vector<float> mix = loudest(wav, 0, 1);
    const std::vector<Hit> hits = hitsOf(rhythmFile->variations.patterns[0], 0.0, 8.0);
    ASSERT_FALSE(hits.empty());

    // Nothing sounds before the first hit; it starts on its sample.
    std::int64_t first = hits.front().sample;
    for (const Hit& hit : hits)
        first = std::min(first, hit.sample);
    const std::int64_t sound = firstSound(mix);
    EXPECT_GE(sound, first);
    EXPECT_LE(sound, first + 3);
    EXPECT_GE(expectAttacks(mix, hits), 4);
}

TEST_F(RenderSound, EveryPairStartsOnAHitOfThePattern) {
    // Each instrument on its own pair: whichever notes it plays, its first
    // sound must fall on one of the pattern's hits.
    const char* instruments[] = {"Kick", "Snare", "Tom",   "HiHat",
                                 "Ride", "Crash", "Perc1", "Perc2"};
    std::vector<std::string> args{"--bars", "2", "--channels", "16"};
    for (int k = 0; k < 8; ++k)
        args.insert(args.end(),
                    {"--param", std::string(instruments[k]) + " Out=" + std::to_string(k)});
    const Wav wav = render(args);
    ASSERT_EQ(wav.channels, 16);
    const std::vector<Hit> hits = hitsOf(rhythmFile->variations.patterns[0], 0.0, 8.0);
    int sounding = 0;
    for (int p = 0; p < 8; ++p) {
        const std::int64_t start = firstSound(loudest(wav, 2 * p, 2 * p + 1));
        if (start < 0)
            continue;
        ++sounding;
        bool onAHit = false;
        for (const Hit& hit : hits)
            onAHit = onAHit || (start >= hit.sample && start <= hit.sample + 3);
        EXPECT_TRUE(onAHit) << "pair " << p << " starts at sample " << start;
    }
    EXPECT_GE(sounding, 2);
}

TEST_F(RenderSound, AllInstrumentsOnPairThreeSoundOnlyInChannelsSixAndSeven) {
    std::vector<std::string> args{"--bars", "1", "--channels", "16"};
    for (const char* name : {"Kick", "Snare", "Tom", "HiHat", "Ride", "Crash", "Perc1", "Perc2"})
        args.insert(args.end(), {"--param", std::string(name) + " Out=3"});
    const Wav wav = render(args);
    ASSERT_EQ(wav.channels, 16);
    for (int c = 0; c < 16; ++c) {
        const float level = peak(wav.data[static_cast<size_t>(c)], 0, wav.frames());
        if (c == 6 || c == 7)
            EXPECT_GT(level, 0.01f) << "channel " << c;
        else
            EXPECT_EQ(level, 0.0f) << "channel " << c;
    }
}

// The hits of `hits` more than an eighth of a beat away from every hit of `others`.
std::vector<Hit> apartFrom(const std::vector<Hit>& hits, const std::vector<Hit>& others) {
    std::vector<Hit> apart;
    for (const Hit& hit : hits) {
        bool near = false;
        for (const Hit& other : others)
            near = near || std::llabs(hit.sample - other.sample) < kSamplesPerBeat / 8;
        if (!near)
            apart.push_back(hit);
    }
    return apart;
}

TEST_F(RenderSound, FillPlaysItsWholeBarThenTheVariationReturns) {
    const Wav wav = render({"--bars", "3", "--fill", "2"});
    const std::vector<float> mix = loudest(wav, 0, 1);
    const bz::Pattern& variation = rhythmFile->variations.patterns[0];
    const bz::Pattern& fill = rhythmFile->fills.patterns[0];
    // The fill is read at the grid's phase (the running position modulo its
    // length), so bar 2 holds the fill's events at their places in the bar;
    // the hits only the fill has show that it, not the variation, plays.
    const std::vector<Hit> fillHits = hitsOf(fill, 4.0, 8.0);
    EXPECT_GE(expectAttacks(mix, fillHits), 2);
    EXPECT_GE(expectAttacks(mix, apartFrom(fillHits, hitsOf(variation, 4.0, 8.0))), 1)
        << "the fill has no loud hit of its own to tell it from the variation";
    EXPECT_GE(expectAttacks(mix, hitsOf(variation, 8.0, 12.0)), 2);
    EXPECT_GE(expectAttacks(mix, hitsOf(variation, 0.0, 4.0)), 2);
}

TEST_F(RenderSound, MidiFileAlonePlaysItsNotesAtTheTempo) {
    // One track: a note 36 at beat 1 and a note 38 at beat 2, four beats long.
    const unsigned char smf[] = {'M',  'T',  'h',  'd',  0,    0,    0,    6,  0,
                                 0,    0,    1,    0x01, 0xE0,                    // 480 per beat
                                 'M',  'T',  'r',  'k',  0,    0,    0,    23,    //
                                 0x83, 0x60, 0x99, 36,   120,  0x60, 0x89, 36, 0, // beat 1
                                 0x83, 0x00, 0x99, 38,   120,  0x60, 0x89, 38, 0, // beat 2
                                 0x86, 0x60, 0xFF, 0x2F, 0x00};                   // end at beat 4
    const std::string midi = folder + "/notes.mid";
    std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(smf), sizeof smf);

    const std::string output = folder + "/midi.wav";
    const render_test::RunResult run = runRender({"--no-rhythm", "--midi", midi, "--tempo", "120",
                                                  "--tail", "0.5", "--float", "-o", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Wav wav = render_test::readWav(output);
    EXPECT_EQ(wav.frames(), 4 * 22050 + 22050);
    const std::vector<float> mix = loudest(wav, 0, 1);
    const std::int64_t sound = firstSound(mix);
    EXPECT_GE(sound, 22050);
    EXPECT_LE(sound, 22053);
    EXPECT_TRUE(attackAt(mix, 44100));
}

TEST_F(RenderSound, HostStoppingItsTransportStopsTheRhythm) {
    // The host plays at 120 bpm from the start and stops at bar 2; bar 4
    // rings out to silence. Without the stop, bar 4 still plays.
    const Wav stopped =
        render({"--host", "--host-tempo", "120", "--host-stop", "2", "--bars", "4"});
    const Wav running = render({"--host", "--host-tempo", "120", "--bars", "4"});
    const std::int64_t lastHalfBar = 3 * 88200 + 44100;
    const std::vector<float> stoppedMix = loudest(stopped, 0, 1);
    const std::vector<float> runningMix = loudest(running, 0, 1);
    EXPECT_GT(peak(stoppedMix, 0, 88200), 0.01f);
    EXPECT_LT(peak(stoppedMix, lastHalfBar, 4 * 88200), 1e-4f);
    EXPECT_GT(peak(runningMix, lastHalfBar, 4 * 88200), 0.01f);
}

} // namespace
