// The rhythm against a timeline: tempo steps, the host's quarter-note
// position with its loops and starts, fills at bar lines, meter changes and
// the rounding of hit offsets.
#include "PlayerFixture.h"

#include <cmath>
#include <cstdio>

namespace bz::audio::test {
namespace {

using Timeline = std::vector<std::pair<std::int64_t, int>>;

// The host's position for a block starting at quarter note `ppq`, in 4/4
// unless told otherwise.
PatternPlayer::MusicalPosition hostAt(double ppq, double barLength = 4.0) {
    PatternPlayer::MusicalPosition position;
    position.hasPpq = true;
    position.ppq = ppq;
    position.hasBarStart = true;
    position.barStart = std::floor(ppq / barLength) * barLength;
    position.hasSignature = true;
    position.barLength = barLength;
    return position;
}

// A tempo step from 120 to 121 bpm after 30 s, on a block boundary (the
// tempo is known per block), at 44.1 kHz in blocks of 512: every hit of a
// sixteenth-note pattern lies on the grid integrated from the tempo map.
TEST_F(PlayerTest, TempoStepKeepsEveryLaterHitOnTheIntegratedGrid) {
    std::vector<Event> events;
    for (int i = 0; i < 16; ++i)
        events.push_back({i * 0.25, 36, 100});
    host.rate = 44100.0f;
    const double rate = 44100.0;
    const std::int64_t step = 2584 * 512; // the first block at 121 bpm
    const double beatsAtStep = step / rate * 2.0;
    auto beatsAt = [&](std::int64_t sample) {
        return sample < step ? sample / rate * 2.0
                             : beatsAtStep + (sample - step) / rate * (121.0 / 60.0);
    };
    auto sampleOf = [&](double beat) {
        return beat <= beatsAtStep ? beat / 2.0 * rate
                                   : step + (beat - beatsAtStep) / (121.0 / 60.0) * rate;
    };
    for (const bool hostClock : {false, true}) {
        SCOPED_TRACE(hostClock ? "host's clock" : "internal clock");
        host.hits.clear();
        now = 0;
        start({makeRhythm({makePattern(4.0, events)})});
        host.hostPlaying = hostClock;
        while (now < 60 * 44100) {
            host.hostTempo = now < step ? 120.0 : 121.0;
            host.musical = hostAt(beatsAt(now));
            block(512);
        }
        double worst = 0.0;
        std::int64_t expectedStep = 0;
        for (const auto& [time, note] : timeline()) {
            const double ideal = sampleOf(expectedStep * 0.25);
            worst = std::max(worst, std::fabs(time - ideal));
            EXPECT_NEAR(time, ideal, 1.0) << "sixteenth " << expectedStep;
            ++expectedStep;
        }
        EXPECT_EQ(expectedStep, static_cast<std::int64_t>(std::floor(beatsAt(now - 1) * 4)) + 1);
        std::printf("tempo step 120 -> 121 bpm, %s: worst hit %.2f samples off the grid\n",
                    hostClock ? "host clock" : "internal clock", worst);
    }
}

// A host that rounds its quarter-note position to a tick (1/1920 or 1/960
// of a beat: 11 or 23 samples here), differently in each block, while its
// sample position is exact: after the first seconds every hit is on its
// sample, not scattered by the host's rounding.
TEST_F(PlayerTest, HostRoundingItsPositionDoesNotScatterTheHits) {
    std::vector<Event> events;
    for (int i = 0; i < 16; ++i)
        events.push_back({i * 0.25, 36, 100});
    host.rate = 44100.0f;
    host.hostPlaying = true;
    for (const double ticks : {1920.0, 960.0}) {
        SCOPED_TRACE(ticks);
        host.hits.clear();
        now = 0;
        start({makeRhythm({makePattern(4.0, events)})});
        while (now < 30 * 44100) {
            host.musical = hostAt(std::round(now / 22050.0 * ticks) / ticks);
            block(1024);
        }
        double worst = 0.0;
        for (const auto& [time, note] : timeline(3 * 44100)) {
            const double ideal = std::round(time / 5512.5) * 5512.5;
            worst = std::max(worst, std::fabs(time - ideal));
        }
        EXPECT_LE(worst, 1.0);
    }
}

// The host loops and locates: each block after a jump plays what its bar
// should play, from the jump's first sample.
TEST_F(PlayerTest, HostPositionJumpsPlayWhatTheirBarShouldPlay) {
    start({makeRhythm({beatPattern(8.0, 36)})}); // two bars, note 36 + beat
    host.hostPlaying = true;
    struct Jump {
        double ppq;
        int note;   // the first hit after the jump
        int offset; // its offset in the jump's block
    };
    const Jump jumps[] = {
        {64.0, 36, 0},     // start at bar 17
        {4.0, 40, 0},      // loop back to bar 2
        {68.0, 40, 0},     // bar 18
        {13.0, 41, 0},     // beat 2 of bar 4
        {12.75, 41, 4096}, // just before it
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.ppq);
        double ppq = jump.ppq;
        int block = 0;
        for (; block < 80; ++block, ppq += 512.0 / kBeat) {
            host.musical = hostAt(ppq);
            host.hostPosition = ppq * kBeat;
            host.hits.clear();
            player->playPattern(512);
            if (!host.hits.empty())
                break;
        }
        ASSERT_LT(block, 80);
        EXPECT_EQ(host.hits[0].note, jump.note);
        EXPECT_EQ(host.hits[0].offset + 512 * block, jump.offset);
    }
}

// A fill pressed in the block that holds the bar line plays the bar that
// starts there.
TEST_F(PlayerTest, FillPressedJustBeforeABarLinePlaysTheNextBar) {
    for (const int before : {1, 22, 300, 511}) {
        SCOPED_TRACE(before);
        host.hits.clear();
        host.fillEnds = 0;
        now = 0;
        start({makeRhythm({beatPattern(4.0, 36, false)}, {beatPattern(4.0, 50)})});
        block(512 - before); // later blocks start `before` frames before a bar line
        play(4 * kBeat - before - now, 512);
        setInt(kFill, 1);
        play(10 * kBeat - before - now, 512);
        const Timeline expected = {{3 * kBeat, 36}, {4 * kBeat, 50}, {5 * kBeat, 51},
                                   {6 * kBeat, 52}, {7 * kBeat, 53}, {8 * kBeat, 36},
                                   {9 * kBeat, 36}};
        EXPECT_EQ(timeline(3 * kBeat), expected);
        EXPECT_EQ(host.fillEnds, 1);
    }
}

// "Play" is already on, the rhythm runs on the internal clock; the host
// starts at bar 5: the pattern restarts there with its beat 1.
TEST_F(PlayerTest, HostStartAtABarLinePlaysBeatOne) {
    start({makeRhythm({beatPattern(4.0, 36)})});
    play(kBeat + kBeat / 3, 512);
    host.hits.clear();
    host.hostPlaying = true;
    host.musical = hostAt(16.0);
    host.hostPosition = 16.0 * kBeat;
    player->playPattern(512);
    ASSERT_EQ(host.hits.size(), 1u);
    EXPECT_EQ(host.hits[0].note, 36);
    EXPECT_EQ(host.hits[0].offset, 0);
}

// From 4/4 to a rhythm in 7/8, asked for in beat 2: the new rhythm starts
// its own bar 1 at the next bar line, and its bars run from there, on the
// internal clock and against a host that stays in 4/4.
TEST_F(PlayerTest, ChangeToAnotherMeterStartsItsBarOneAtTheBarLine) {
    for (const bool hostClock : {false, true}) {
        SCOPED_TRACE(hostClock ? "host in 4/4" : "internal clock");
        host.hits.clear();
        now = 0;
        start({makeRhythm({beatPattern(4.0, 36, false)}),
               makeRhythm({makePattern(3.5, {{0.0, 60, 100}, {1.0, 61, 100}, {3.0, 63, 100}})}, {},
                          7.0, 8.0)});
        setInt(kRhythm, 0);
        host.hostPlaying = hostClock;
        auto run = [&](std::int64_t until) {
            while (now < until) {
                host.musical = hostAt(static_cast<double>(now) / kBeat);
                block(512);
            }
        };
        run(kBeat + kBeat / 2);
        setInt(kRhythm, 1);
        player->parameterChanged(kRhythm);
        run(12 * kBeat);
        const Timeline expected = {{2 * kBeat, 36},      {3 * kBeat, 36},      {4 * kBeat, 60},
                                   {5 * kBeat, 61},      {7 * kBeat, 63},      {15 * kBeat / 2, 60},
                                   {17 * kBeat / 2, 61}, {21 * kBeat / 2, 63}, {11 * kBeat, 60}};
        EXPECT_EQ(timeline(2 * kBeat), expected);
    }
}

// Offsets are rounded to the nearest sample, not truncated.
TEST_F(PlayerTest, HitOffsetsRoundToTheNearestSample) {
    struct Case {
        double beat;
        int offset;
    };
    for (const Case c :
         {Case{1.0 / 3, 5461}, Case{2.0 / 3, 10923}, Case{0.5 + 1.0 / 65536, 8192}}) {
        SCOPED_TRACE(c.beat);
        host.hits.clear();
        now = 0;
        start({makeRhythm({makePattern(4.0, {{c.beat, 36, 100}})})});
        block(static_cast<int>(kBeat));
        ASSERT_EQ(host.hits.size(), 1u);
        EXPECT_EQ(host.hits[0].offset, c.offset);
    }
}

} // namespace
} // namespace bz::audio::test
