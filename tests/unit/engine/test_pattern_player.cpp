#include "PlayerFixture.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace bz::audio::test {
namespace {

using Timeline = std::vector<std::pair<std::int64_t, int>>;

TEST_F(PlayerTest, InternalClockPlaysEveryHitOnItsSample) {
    // Beats 0, 1, 2.5 and 3.75 of a one-bar pattern; 512-frame blocks are
    // 1/32 beat, so beat 1 lies exactly on a block end.
    start({makeRhythm(
        {makePattern(4.0, {{0.0, 36, 100}, {1.0, 38, 90}, {2.5, 42, 80}, {3.75, 46, 70}})})});
    play(8 * kBeat, 512);
    const Timeline expected = {
        {0, 36},         {kBeat, 38},     {5 * kBeat / 2, 42},  {15 * kBeat / 4, 46},
        {4 * kBeat, 36}, {5 * kBeat, 38}, {13 * kBeat / 2, 42}, {31 * kBeat / 4, 46}};
    EXPECT_EQ(timeline(), expected);
    for (const Hit& hit : host.hits) {
        EXPECT_EQ(hit.channel, 0);
        EXPECT_GE(hit.offset, 0);
        EXPECT_LE(hit.offset, 512);
    }
    // An event on a block's end is played by the block before, at offset n.
    EXPECT_EQ(host.hits[1].offset, 512);
    EXPECT_EQ(host.hits[1].velocity, 90);
}

TEST_F(PlayerTest, HostStartingMidBeatSkipsItsFirstBlock) {
    start({makeRhythm({makePattern(4.0, {{0.5 + 1.0 / 64, 36, 100}, {0.5 + 3.0 / 64, 38, 100}})})});
    host.hostPlaying = true;
    now = kBeat / 2; // half a beat in
    block(512);
    EXPECT_TRUE(host.hits.empty());
    block(512);
    EXPECT_EQ(timeline(), (Timeline{{kBeat / 2 + 3 * 256, 38}}));
}

TEST_F(PlayerTest, HostStartingOnABeatPlaysItsEventAtOffsetZero) {
    start({makeRhythm({makePattern(4.0, {{1.0, 36, 100}, {2.0, 38, 100}})})});
    host.hostPlaying = true;
    now = kBeat; // beat 1
    play(2 * kBeat, 512);
    ASSERT_EQ(host.hits.size(), 2u);
    EXPECT_EQ(host.hits[0].offset, 0);
    EXPECT_EQ(host.hits[0].time, kBeat);
    EXPECT_EQ(host.hits[1].time, 2 * kBeat);
}

TEST_F(PlayerTest, InternalTempoWithHostPlayingFollowsTheHostPosition) {
    // The host at 2 s: beat 4 at the host's 120 bpm, beat 2 at 60 bpm.
    start({makeRhythm({makePattern(4.0, {{0.0, 36, 100}, {2.0, 38, 100}})})});
    setInt(kInternalBpm, 1);
    setInt(kBpm, 60);
    host.hostPlaying = true;
    now = 4 * kBeat;
    play(32768, 512); // one second: beats 2 to 3
    EXPECT_EQ(timeline(), (Timeline{{4 * kBeat, 38}}));
}

TEST_F(PlayerTest, PatternShorterThanTheBlockPlaysOncePerBlock) {
    // A quarter-beat bar in 1/16 and blocks of half a beat.
    start({makeRhythm({makePattern(0.25, {{0.125, 36, 100}})}, {}, 1.0, 16.0)});
    for (int i = 0; i < 4; ++i)
        block(8192);
    EXPECT_EQ(host.hits.size(), 4u);
}

TEST_F(PlayerTest, StoppedPlayerHoldsTheCounterAndPlaysNothing) {
    start({makeRhythm({beatPattern(4.0, 36)})});
    play(kBeat, 512);
    host.running = false;
    const std::size_t before = host.hits.size();
    play(4 * kBeat, 512);
    EXPECT_EQ(host.hits.size(), before);
    EXPECT_EQ(player->getCounter(), 0);
}

TEST_F(PlayerTest, RhythmChangeWaitsForTheBarEndAndKeepsThePhase) {
    // Rhythm 1's variation is two bars long: at position 12 its phase is 4.
    start({makeRhythm({beatPattern(4.0, 36, false)}), makeRhythm({beatPattern(8.0, 40)})});
    play(9 * kBeat + kBeat / 2, 512);
    setInt(kRhythm, 1);
    player->parameterChanged(kRhythm);
    play(7 * kBeat, 512);
    const Timeline expected = {{10 * kBeat, 36}, {11 * kBeat, 36}, {12 * kBeat, 44},
                               {13 * kBeat, 45}, {14 * kBeat, 46}, {15 * kBeat, 47},
                               {16 * kBeat, 40}};
    EXPECT_EQ(timeline(10 * kBeat), expected);
}

TEST_F(PlayerTest, RhythmChangeWhileStoppedSelectsAtOnce) {
    start({makeRhythm({beatPattern(4.0, 36)}), makeRhythm({beatPattern(4.0, 60)})});
    host.running = false;
    setInt(kRhythm, 1);
    player->parameterChanged(kRhythm);
    EXPECT_EQ(player->getCurrentPattern(), &rhythms[1].variations.patterns[0]);
}

// Variation: note 36 on every beat; fill: 50 + beat.
class FillTest : public PlayerTest {
  protected:
    FillTest() { start({makeRhythm({beatPattern(4.0, 36, false)}, {beatPattern(4.0, 50)})}); }

    void pressFillAt(double beat) {
        play(static_cast<std::int64_t>(beat * kBeat) - now, 512);
        setInt(kFill, 1);
    }
};

TEST_F(FillTest, EarlyFillPlaysToTheBarEnd) {
    pressFillAt(5.25); // more than a quarter-second (half a beat) before beat 8
    play(13 * kBeat - now, 512);
    const Timeline expected = {{5 * kBeat, 36},  {6 * kBeat, 52}, {7 * kBeat, 53},
                               {8 * kBeat, 36},  {9 * kBeat, 36}, {10 * kBeat, 36},
                               {11 * kBeat, 36}, {12 * kBeat, 36}};
    EXPECT_EQ(timeline(5 * kBeat), expected);
    EXPECT_EQ(params.getInt(kFill), 0);
    EXPECT_EQ(host.fillEnds, 1);
    EXPECT_FALSE(player->isFillPlaying());
}

TEST_F(FillTest, LateFillWaitsForTheBarEndAndASecondPressChangesNothing) {
    const Timeline expected = {{8 * kBeat, 50},  {9 * kBeat, 51},  {10 * kBeat, 52},
                               {11 * kBeat, 53}, {12 * kBeat, 36}, {13 * kBeat, 36}};
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "two presses" : "one press");
        host.hits.clear();
        now = 0;
        start(std::move(rhythms));
        pressFillAt(7.6); // after the deadline at 7.5
        block(512);
        EXPECT_TRUE(player->isFillDeferred());
        if (twice)
            pressFillAt(7.8);
        play(14 * kBeat - now, 512);
        EXPECT_EQ(timeline(7 * kBeat + 1), expected);
        EXPECT_EQ(host.fillEnds, 1);
        host.fillEnds = 0;
    }
}

TEST_F(FillTest, StoppingDuringAFillKeepsItForTheRestart) {
    pressFillAt(5.0);
    play(kBeat, 512);
    ASSERT_TRUE(player->isFillPlaying());
    host.running = false;
    play(kBeat, 512);
    EXPECT_TRUE(player->isFillPlaying());
    EXPECT_TRUE(player->isReturnPending());
    // Restart on the internal clock: position 0, the fill until beat 4.
    host.running = true;
    host.hits.clear();
    const std::int64_t restart = now;
    play(5 * kBeat, 512);
    const Timeline expected = {{restart, 50},
                               {restart + kBeat, 51},
                               {restart + 2 * kBeat, 52},
                               {restart + 3 * kBeat, 53},
                               {restart + 4 * kBeat, 36}};
    EXPECT_EQ(timeline(), expected);
}

TEST_F(FillTest, BarEndOnABlockBoundaryIsTakenOnceAtAnOddTempo) {
    // 125 bpm at 48 kHz: a bar is exactly 180 blocks of 512, and positions
    // from the host's sample position are inexact in binary.
    host.rate = 48000.0f;
    host.hostTempo = 125.0;
    host.hostPlaying = true;
    const std::int64_t beat = 23040;
    for (int bar = 0; bar < 3; ++bar) {
        play(4 * beat - beat / 4 - (now % (4 * beat)), 512); // into the last quarter-second
        setInt(kFill, 1);
        play(4 * beat + beat / 2 - (now % (4 * beat)) + 4 * beat,
             512); // half a beat into the next-but-one bar
        std::vector<int> notes;
        for (const Hit& hit : host.hits)
            notes.push_back(hit.note);
        host.hits.clear();
        SCOPED_TRACE(bar);
        // The rest of this bar, the whole fill bar, then the variation.
        EXPECT_EQ(std::vector<int>(notes.end() - 5, notes.end()),
                  (std::vector<int>{50, 51, 52, 53, 36}));
        EXPECT_EQ(host.fillEnds, bar + 1);
    }
}

TEST_F(PlayerTest, FillOfARhythmWithoutFillsIsDropped) {
    start({makeRhythm({beatPattern(4.0, 36, false)})});
    play(kBeat, 512);
    setInt(kFill, 1);
    play(kBeat, 512);
    EXPECT_EQ(params.getInt(kFill), 0);
    EXPECT_FALSE(player->isFillPlaying());
    EXPECT_EQ(player->getCurrentPattern(), &rhythms[0].variations.patterns[0]);
}

TEST_F(PlayerTest, SideStickTurnsSnareIntoRimForPatterns) {
    start({makeRhythm({makePattern(4.0, {{0.0, 38, 100}, {1.0, 36, 100}, {2.0, 40, 100}})})});
    setInt(kSnareSideStick, 1);
    play(3 * kBeat, 512);
    EXPECT_EQ(timeline(), (Timeline{{0, 37}, {kBeat, 36}, {2 * kBeat, 40}}));
}

TEST_F(PlayerTest, HumanizeShiftsUnlessADrawWouldCrossTheBlockStart) {
    // One event at beat 1/64, offset 256 in the first block; "Humanize" 1
    // shifts by r * 32768 samples.
    struct Case {
        double r;
        int offset;
    };
    const Case cases[] = {
        {0.01, 256 + 327},   // later
        {-0.005, 256 - 163}, // earlier, still inside the block
        {-0.01, 256},        // -327 would fall before the block: unshifted
        {-0.05, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        host.hits.clear();
        now = 0;
        start({makeRhythm({makePattern(4.0, {{1.0 / 64, 36, 100}})})});
        setInt(kHumanize, 100);
        random.words = {ScriptedRandom::wordFor(c.r)};
        random.cursor = 0;
        block(512);
        ASSERT_EQ(host.hits.size(), 1u);
        EXPECT_NEAR(host.hits[0].offset, c.offset, 1);
    }
}

TEST_F(PlayerTest, LibraryIndicesAreClampedToWhatIsLoaded) {
    // "Rhythm" 35, "Sub Rhythm" 23 and "Sub Attack" 23 against a library of
    // two rhythms with two variations and one fill.
    start({makeRhythm({beatPattern(4.0, 36, false)}),
           makeRhythm({beatPattern(4.0, 40, false), beatPattern(4.0, 44, false)},
                      {beatPattern(4.0, 60, false)})});
    setInt(kRhythm, 35);
    setInt(kSubRhythm, 23);
    setInt(kSubAttack, 23);
    player->parameterChanged(kRhythm);
    play(4 * kBeat, 512);
    EXPECT_EQ(player->getCurrentPattern(), &rhythms[1].variations.patterns[1]);
    setInt(kFill, 1);
    block(512);
    EXPECT_EQ(player->getCurrentPattern(), &rhythms[1].fills.patterns[0]);
}

TEST_F(PlayerTest, EmptyPatternPlaysNothingButBarEndsGoOn) {
    start({makeRhythm({makePattern(4.0, {}), beatPattern(4.0, 36, false)})});
    play(kBeat, 512);
    setInt(kSubRhythm, 1);
    play(5 * kBeat, 512);
    EXPECT_EQ(timeline(), (Timeline{{4 * kBeat, 36}, {5 * kBeat, 36}}));
}

TEST_F(PlayerTest, PatternOfLengthZeroRepeatsEveryBar) {
    // All notes at beat 0 give a length of 0; the pattern still keeps time
    // and rhythm changes still happen.
    start({makeRhythm({makePattern(0.0, {{0.0, 36, 100}})}),
           makeRhythm({beatPattern(4.0, 60, false)})});
    play(kBeat, 512);
    setInt(kRhythm, 1);
    player->parameterChanged(kRhythm);
    play(7 * kBeat, 512);
    EXPECT_EQ(
        timeline(),
        (Timeline{{0, 36}, {4 * kBeat, 60}, {5 * kBeat, 60}, {6 * kBeat, 60}, {7 * kBeat, 60}}));
}

TEST_F(PlayerTest, UnusableTempoOrRatePlacesNothing) {
    start({makeRhythm({beatPattern(4.0, 36)})});
    for (const double tempo : {0.0, -120.0, std::nan("")}) {
        host.hostTempo = tempo;
        play(kBeat, 512);
    }
    host.hostTempo = 120.0;
    host.rate = 0.0f;
    play(kBeat, 512);
    EXPECT_TRUE(host.hits.empty());
}

} // namespace
} // namespace bz::audio::test

namespace bz::audio::test {
namespace {

TEST(HumanizerTest, SharedGeneratorDrawsInRangeFromSeveralThreads) {
    auto draws = [] {
        Humanizer humanizer;
        double low = 1.0, high = -1.0;
        for (int i = 0; i < 20000; ++i) {
            const double r = humanizer.draw();
            low = std::min(low, r);
            high = std::max(high, r);
        }
        EXPECT_GE(low, -0.05);
        EXPECT_LT(high, 0.05);
        EXPECT_LT(low, -0.049);
        EXPECT_GT(high, 0.049);
    };
    std::thread other(draws);
    draws();
    other.join();
}

} // namespace
} // namespace bz::audio::test
