// Hours of playback at 44.1 kHz: how far hits move from the ideal grid, and
// whether any hit is lost or doubled at a block boundary.
#include "PlayerFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bz::audio::test {
namespace {

// Counts hits, grid steps that got no hit, and extra hits on a step. It also keeps the largest
// distance from the grid, overall and within the first minute.
struct GridReport {
    std::int64_t hits = 0;
    std::int64_t missed = 0;
    std::int64_t doubled = 0;
    double maxDrift = 0.0; // samples, either way
    double firstMinute = 0.0;
};

// Sixteenth notes at `bpm` for `seconds`, in blocks of `frames`.
GridReport measure(double bpm, int frames, double seconds, bool hostPlaying) {
    PluginAudioData params;
    FakeHost host(params);
    host.rate = 44100.0f;
    host.hostTempo = bpm;
    host.hostPlaying = hostPlaying;
    ScriptedRandom random;
    std::vector<Event> events;
    for (int i = 0; i < 16; ++i)
        events.push_back({i * 0.25, 36, 100});
    std::vector<Rhythm> rhythms = {makeRhythm({makePattern(4.0, events)})};
    params.setValue(kSubRhythm, 0.0f);
    params.setValue(kHumanize, 0.0f);
    PatternPlayer player(host, params, rhythms, &random);

    // Samples per sixteenth note: at 120 bpm, 44100 * 60 / 120 / 4 = 5512.5.
    const double samplesPerStep = 44100.0 * 60.0 / bpm / 4.0;
    const auto total = static_cast<std::int64_t>(seconds * 44100.0);
    // The two extra slots take steps that round up past the last whole step.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(total / samplesPerStep) + 2, 0);
    GridReport report;
    for (std::int64_t now = 0; now < total; now += frames) {
        host.blockStart = now;
        // The host position follows the sample count, block by block.
        host.hostPosition = static_cast<double>(now);
        host.hits.clear();
        player.playPattern(frames);
        for (const Hit& hit : host.hits) {
            ++report.hits;
            // A hit is matched to its nearest step. At 120 bpm a hit at 5513 goes to step 1 with a
            // drift of 0.5.
            const auto step = static_cast<std::int64_t>(std::llround(hit.time / samplesPerStep));
            const double drift = hit.time - step * samplesPerStep;
            report.maxDrift = std::max(report.maxDrift, std::fabs(drift));
            if (hit.time < 60 * 44100)
                report.firstMinute = std::max(report.firstMinute, std::fabs(drift));
            // The second and every later hit on one step counts as doubled. Steps outside the
            // table are not counted.
            if (step >= 0 && step < static_cast<std::int64_t>(seen.size()) && seen[step]++ > 0)
                ++report.doubled;
        }
    }
    // The last, partial step is left out of the missed count. For 10 s at 120 bpm, 440999 / 5512.5
    // gives 79, so steps 0 to 78 are checked.
    const auto steps = static_cast<std::int64_t>((total - 1) / samplesPerStep); // last step played
    for (std::int64_t step = 0; step < steps; ++step)
        report.missed += seen[step] == 0;
    return report;
}

TEST(LongPlaybackTest, InternalClockDriftOverThreeHours) {
    struct Case {
        double bpm;
        int frames;
    };
    // At 97 bpm a step is 6819.59 samples, not a whole number, so any error carried from block to
    // block would grow over three hours.
    for (const Case c : {Case{120.0, 512}, Case{97.0, 441}, Case{133.0, 256}}) {
        const GridReport r = measure(c.bpm, c.frames, 3 * 3600.0, false);
        std::printf(
            "internal clock %.0f bpm, %d-frame blocks, 3 h: %lld hits, max drift %.2f samples "
            "(first minute %.2f), %lld missed, %lld doubled\n",
            c.bpm, c.frames, static_cast<long long>(r.hits), r.maxDrift, r.firstMinute,
            static_cast<long long>(r.missed), static_cast<long long>(r.doubled));
        EXPECT_EQ(r.missed, 0);
        EXPECT_EQ(r.doubled, 0);
        EXPECT_LE(r.maxDrift, 1.0); // rounding to the nearest sample only
    }
}

TEST(LongPlaybackTest, HostClockKeepsEveryHitOnce) {
    for (const double bpm : {120.0, 125.0, 97.0}) {
        const GridReport r = measure(bpm, 512, 600.0, true);
        std::printf(
            "host clock %.0f bpm, 10 min: max drift %.2f samples, %lld missed, %lld doubled\n", bpm,
            r.maxDrift, static_cast<long long>(r.missed), static_cast<long long>(r.doubled));
        EXPECT_EQ(r.missed, 0);
        EXPECT_EQ(r.doubled, 0);
        EXPECT_LE(r.maxDrift, 1.0);
    }
}

} // namespace
} // namespace bz::audio::test

namespace bz::audio::test {
namespace {

// A fill pressed early in every other bar for an hour of internal clock:
// each plays the rest of its bar and hands back at the bar end exactly once.
TEST(LongPlaybackTest, FillsKeepTheirBarsForAnHour) {
    PluginAudioData params;
    FakeHost host(params);
    host.rate = 44100.0f;
    host.hostTempo = 97.0;
    ScriptedRandom random;
    std::vector<Rhythm> rhythms = {
        makeRhythm({beatPattern(4.0, 36, false)}, {beatPattern(4.0, 50)})};
    params.setValue(kSubRhythm, 0.0f);
    params.setValue(kSubAttack, 0.0f);
    params.setValue(kHumanize, 0.0f);
    PatternPlayer player(host, params, rhythms, &random);
    // About 109278.35 samples per bar at 97 bpm.
    const double samplesPerBar = 4 * 44100.0 * 60.0 / 97.0;
    const int frames = 441;
    std::int64_t fills = 0, wrongHits = 0;
    std::int64_t lastBar = -1;
    for (std::int64_t now = 0; now < 3600LL * 44100; now += frames) {
        const auto bar = static_cast<std::int64_t>(now / samplesPerBar);
        const double inBar = now - bar * samplesPerBar;
        // Presses the fill once per odd bar, in the first block more than a quarter into it;
        // lastBar stops a second press in the same bar.
        if (bar % 2 == 1 && bar != lastBar && inBar > samplesPerBar / 4) {
            params.setValue(kFill, 1.0f);
            lastBar = bar;
            ++fills;
        }
        host.blockStart = now;
        host.hits.clear();
        player.playPattern(frames);
        for (const Hit& hit : host.hits) {
            // Fill notes only on beats 2 and 3 of odd bars, variation elsewhere.
            const auto hitBar =
                static_cast<std::int64_t>(std::floor((hit.time + 20) / samplesPerBar));
            const int beat =
                static_cast<int>((hit.time + 20 - hitBar * samplesPerBar) / (samplesPerBar / 4));
            const bool fillExpected = hitBar % 2 == 1 && beat >= 2;
            // Fill notes are 50 and the variation plays 36. A fill note where none is expected
            // counts as wrong, and so does a missing one.
            wrongHits += (hit.note >= 50) != fillExpected;
        }
    }
    std::printf(
        "fills over an hour: %lld presses, %lld hits from the wrong pattern, %d fill ends\n",
        static_cast<long long>(fills), static_cast<long long>(wrongHits), host.fillEnds);
    EXPECT_EQ(wrongHits, 0);
    // Each press must end its fill exactly once.
    EXPECT_EQ(host.fillEnds, fills);
}

} // namespace
} // namespace bz::audio::test
