// The engine through the plug-in's interface: kit loading, hit levels,
// routing, the mixer strip, fades, timing and the momentary buttons.
#include "EngineHostFixture.h"

#include <algorithm>

namespace bz::test {
namespace {

using audio::kOffsetMute;
using audio::kOffsetOut;
using audio::kOffsetPlay;
using audio::kOffsetReverb;
using audio::kOffsetSolo;
using audio::kOffsetVelocity;
using audio::kOffsetVolume;

// Instruments are numbered from 1; setStrip subtracts 1 to reach the strip's parameters.
constexpr int kKick = 1;
constexpr int kHiHat = 4;
constexpr int kPerc1 = 7;

class FreshEngine : public EngineHost {
  protected:
    // SetUp therefore returns before any probe note has been played, so the first block rendered
    // is the first the engine has produced with this kit.
    FreshEngine() { waitsForKit = false; }
};

// Turning processing on waited for the default kit: the first block plays it.
TEST_F(FreshEngine, KitIsCompleteAtTheFirstBlock) {
    noteOn(36, 100);
    EXPECT_GT(render(kBlock).peak(0), 0.1);
}

class Playback : public EngineHost {};

TEST_F(Playback, NotePlaysItsLayerAtVelocityVolumeMasterAndReverbLevels) {
    struct Case {
        int velocity;
        int divisor; // the soft layer holds half the levels
        int field;   // velocity × 127 / upper bound of the layer's range
    };
    // The field is computed with integer division: velocity 50 gives 50 × 127 / 63 = 100 in the
    // soft layer, and velocity 100 gives 100 × 127 / 127 = 100 in the full layer.
    const Case cases[] = {{100, 1, 100}, {127, 1, 127}, {50, 2, 100}, {63, 2, 127}};
    set(audio::kMasterVolume, 0.5f);
    set(audio::kReverb, 0.25f);
    setStrip(kKick, kOffsetVolume, 0.8f);
    setStrip(kKick, kOffsetReverb, 0.5f);
    for (const Case& c : cases) {
        noteOn(36, c.velocity);
        Capture out = render(kBlock);
        // The reverb send is strip reverb 0.5 × strip volume 0.8 × global reverb 0.25 = 0.1,
        // applied to the reverb sample alongside the direct sample at strip volume 0.8.
        const float reverbGain = 0.5f * 0.8f * 0.25f;
        const double left = voiceLevel(kDirectLeft / c.divisor, c.field, 0.5f, 0.8f) +
                            voiceLevel(kReverbLevel / c.divisor, c.field, 0.5f, reverbGain);
        const double right = voiceLevel(kDirectRight / c.divisor, c.field, 0.5f, 0.8f) +
                             voiceLevel(kReverbLevel / c.divisor, c.field, 0.5f, reverbGain);
        // Frame 10 lies inside the first block after the note-on, so both channels hold the sum of
        // one voice's direct and reverb parts.
        EXPECT_NEAR(out.at(0, 10), left, 1e-6) << c.velocity;
        EXPECT_NEAR(out.at(1, 10), right, 1e-6) << c.velocity;
        // The next hit cuts this one; let it fade away.
        set(audio::kKickVolume, 0.0f);
        render(kBlock);
        setStrip(kKick, kOffsetVolume, 0.8f);
    }
}

TEST_F(Playback, ReverbChannelsFollowTheGlobalReverbAndVolumeSilencesBoth) {
    setStrip(kKick, kOffsetVolume, 1.0f);
    setStrip(kKick, kOffsetReverb, 1.0f);
    set(audio::kReverb, 0.0f);
    noteOn(36, 127);
    Capture out = render(kBlock);
    // With global reverb 0 the left channel holds only the direct part at strip volume 1.
    EXPECT_NEAR(out.at(0, 5), voiceLevel(kDirectLeft, 127, 1.0f, 1.0f), 1e-6);
    // Strip volume 0 must silence the next block exactly on both channels, including the reverb
    // part that the strip also feeds.
    setStrip(kKick, kOffsetVolume, 0.0f);
    out = render(kBlock);
    EXPECT_EQ(out.peak(0), 0.0);
    EXPECT_EQ(out.peak(1), 0.0);
}

TEST_F(Playback, OutputPairCarriesTheInstrumentOnItsTwoChannelsOnly) {
    for (int pair : {0, 3, 7}) {
        // pair / 7 spreads the pairs over 0–1: pair 3 gives 3/7 and must sound only on channels 6
        // and 7.
        setStrip(kKick, kOffsetOut, pair / 7.0f);
        noteOn(36, 100);
        Capture out = render(kBlock);
        for (int c = 0; c < 16; ++c) {
            if (c / 2 == pair)
                EXPECT_GT(out.peak(c), 0.1) << "pair " << pair << " channel " << c;
            else
                EXPECT_EQ(out.peak(c), 0.0) << "pair " << pair << " channel " << c;
        }
        // Volume is restored to 0.75 before the next pair so every case starts with the same
        // level.
        setStrip(kKick, kOffsetVolume, 0.0f); // silence the fading voice
        render(kBlock);
        setStrip(kKick, kOffsetVolume, 0.75f);
    }
}

TEST_F(Playback, MuteAndSoloDecideWhichHitsSound) {
    struct Case {
        bool kickMute, kickSolo, snareSolo;
        bool heard;
    };
    const Case cases[] = {{false, false, false, true},
                          {true, false, false, false},
                          {true, true, false, true}, // solo overrides mute
                          {false, false, true, false},
                          {false, true, true, true}};
    for (const Case& c : cases) {
        setStrip(kKick, kOffsetMute, c.kickMute ? 1.0f : 0.0f);
        setStrip(kKick, kOffsetSolo, c.kickSolo ? 1.0f : 0.0f);
        // Instrument 2 is soloed without the kick to show that a solo on another strip silences an
        // unsoloed kick.
        setStrip(2, kOffsetSolo, c.snareSolo ? 1.0f : 0.0f);
        setStrip(kKick, kOffsetVolume, 0.75f);
        noteOn(36, 100);
        Capture out = render(kBlock);
        // Only the kick's left channel is checked; any nonzero sample counts as heard.
        EXPECT_EQ(out.peak(0) > 0.0, c.heard) << c.kickMute << c.kickSolo << c.snareSolo;
        setStrip(kKick, kOffsetVolume, 0.0f);
        render(kBlock);
    }
}

TEST_F(Playback, VelocityAboveTheStripLimitPlaysAtTheLimit) {
    // The limit 38 lies below the soft layer's bound of 63, so the soft-layer samples are used
    // (halved) with field 38 × 127 / 63 = 76.
    setStrip(kKick, kOffsetVelocity, 0.3f); // 0.3 × 127 → 38: the soft layer
    setStrip(kKick, kOffsetVolume, 1.0f);
    setStrip(kKick, kOffsetReverb, 0.0f);
    noteOn(36, 120);
    Capture out = render(kBlock);
    EXPECT_NEAR(out.at(0, 0), voiceLevel(kDirectLeft / 2, 38 * 127 / 63, 1.0f, 1.0f), 1e-6);
}

TEST_F(Playback, RetriggerFadesTheEarlierHitIn2Point5Seconds) {
    setStrip(kKick, kOffsetVolume, 1.0f);
    setStrip(kKick, kOffsetReverb, 0.0f);
    noteOn(36, 127);
    render(1024);
    noteOn(36, 127);
    // 110250 frames is 2.5 s at 44100 Hz; the extra 2048 frames reach past the end of the fade.
    Capture out = render(110250 + 2048);
    const double one = voiceLevel(kDirectLeft, 127, 1.0f, 1.0f);
    // Frame t after the second hit: the new voice at gain 1 plus the old one
    // at 1 − (t + 1) / (2.5 × 44100).
    for (std::size_t t : {0u, 22050u, 55125u, 88200u}) {
        // Both voices play the same constant sample, so output / one − 1 is the old voice's gain:
        // at t = 55125 it is 1 − 55126 / 110250 ≈ 0.49999.
        const double oldGain = 1.0 - (t + 1.0) / 110250.0;
        EXPECT_NEAR(out.at(0, t) / one - 1.0, oldGain, 5e-3) << t;
    }
    EXPECT_NEAR(out.at(0, 110250 + 1024), one, 1e-6) << "the old hit has ended";
}

TEST_F(Playback, ClosedHiHatCutsTheOpenHiHatIn0Point133Seconds) {
    setStrip(kHiHat, kOffsetVolume, 1.0f);
    setStrip(kHiHat, kOffsetReverb, 0.0f);
    for (int closing : {42, 44}) {
        noteOn(46, 127);
        render(512);
        noteOn(closing, 127);
        Capture out = render(8192);
        const double one = voiceLevel(kDirectLeft, 127, 1.0f, 1.0f);
        // The cut lasts 5880 frames (0.133 s at 44100 Hz), so at frame 2939 the open hi-hat is at
        // 1 − 2940 / 5880 = 0.5.
        EXPECT_NEAR(out.at(0, 2939) / one - 1.0, 0.5, 2e-3) << closing;
        EXPECT_NEAR(out.at(0, 5880 + 256), one, 1e-6) << closing;
        // The hi-hat is let ring out so the next closing note starts from silence.
        render(12000); // the closed hi-hat ends
    }
}

TEST_F(Playback, HitStartsAtItsOffsetAndAnOffsetOfTheBlockLengthInTheNextBlock) {
    setStrip(kKick, kOffsetReverb, 0.0f);
    struct Case {
        int delta;
        std::size_t firstFrame; // in the rendered frames
    };
    // An offset equal to the block length (64) must land on frame 64, the first frame of the
    // second block, and not be dropped or clamped into the first block.
    const Case cases[] = {{0, 0}, {10, 10}, {kBlock - 1, kBlock - 1}, {kBlock, kBlock}};
    for (const Case& c : cases) {
        setStrip(kKick, kOffsetVolume, 0.75f);
        noteOn(36, 100, c.delta);
        Capture out = render(2 * kBlock);
        std::size_t first = 0;
        // Reverb is off for the kick, so the first nonzero left sample marks the frame where the
        // hit starts.
        while (first < out.frames() && out.at(0, first) == 0.0)
            ++first;
        EXPECT_EQ(first, c.firstFrame) << c.delta;
        setStrip(kKick, kOffsetVolume, 0.0f);
        render(kBlock);
    }
}

TEST_F(Playback, LimiterDriveAndMakeUpPullFullScaleTowardTheirTargetUnderTheCeiling) {
    setStrip(kPerc1, kOffsetVolume, 1.0f);
    set(audio::kLimiterOnOff, 1.0f);
    struct Case {
        float limiter, makeUp;
        double drive, makeUpGain;
    };
    set(audio::kLimiter, 0.0f);
    set(audio::kMakeUp, 0.0f);
    noteOn(kFullScaleNote, 127);
    Capture first = render(kBlock);
    const double in = 127 * 0.007874016f; // full scale at velocity 127
    // The gain starts at 1 and moves by the fraction 0.50118723362727224 toward the target 1 / (2
    // × in × 0.1 + 1) ≈ 0.833 at the first frame, giving ≈ 0.9165.
    const double firstGain = 1.0 - (1.0 - 1.0 / (2 * in * 0.1 + 1.0)) * 0.50118723362727224;
    EXPECT_NEAR(first.at(0, 0), in * firstGain, 1e-6);
    // Falling targets: the gain falls fast (attack) but rises slowly.
    const Case cases[] = {
        {0.0f, 0.0f, 0.1, 1.0}, {1.0f, 0.0f, 10.0, 1.0}, {1.0f, 1.0f, 10.0, 10.0}};
    for (const Case& c : cases) {
        set(audio::kLimiter, c.limiter);
        set(audio::kMakeUp, c.makeUp);
        Capture out = render(512);
        // After 512 frames the gain has settled: drive 10 gives 1 / (2 × 1 × 10 + 1) ≈ 0.0476, and
        // make-up 10 raises that to ≈ 0.476.
        const double target = 1.0 / (2 * in * c.drive + 1.0);
        EXPECT_NEAR(out.at(0, 511), in * c.makeUpGain * target, 1e-6) << c.limiter << c.makeUp;
        EXPECT_NEAR(out.at(1, 511), in * c.makeUpGain * target, 1e-6);
    }
    // Drive 0.1 with make-up 10 would give +18 dBFS: the ceiling holds the
    // pair at full scale.
    set(audio::kLimiter, 0.0f);
    // Make-up 10 times the drive-0.1 target (≈ 8.33) exceeds full scale, so the ceiling must hold
    // both channels at or below 1.0 throughout and reach exactly 1.0 by the last frame.
    Capture ceiling = render(2048);
    EXPECT_NEAR(ceiling.at(0, 2047), 1.0, 1e-6);
    double peak = 0.0;
    for (int i = 0; i < 2048; ++i)
        peak = std::max({peak, std::abs(ceiling.at(0, i)), std::abs(ceiling.at(1, i))});
    EXPECT_LE(peak, 1.0);
    // Off: the pair passes unchanged, without make-up.
    set(audio::kMakeUp, 1.0f);
    set(audio::kLimiterOnOff, 0.0f);
    Capture off = render(kBlock);
    // With the limiter off, frame 10 equals the raw input, so the make-up gain of 10 set just
    // before is not applied.
    EXPECT_NEAR(off.at(0, 10), in, 1e-6);
}

TEST_F(Playback, AccentAndAuditionsPlayOnceAndReadBackZero) {
    // Each instrument on its own pair.
    for (int i = 1; i <= 8; ++i)
        setStrip(i, kOffsetOut, (i - 1) / 7.0f);
    set(audio::kAccent, 1.0f);
    Capture accent = render(kBlock);
    // Accent is momentary: one block is enough for the engine to reset the parameter, and the host
    // reads back 0.
    EXPECT_EQ(host.getParameter(audio::kAccent), 0.0f);
    // Kick on pair 0, crash (instrument 6) on pair 5, each one hit at the
    // default strip: volume 0.75, reverb 0.47, global reverb 0.4.
    const double single = voiceLevel(kDirectLeft, 100, 1.0f, 0.75f) +
                          voiceLevel(kReverbLevel, 100, 1.0f, 0.47f * 0.75f * 0.4f);
    Capture later = render(4 * kBlock);
    EXPECT_NEAR(accent.at(0, 0), single, 1e-6);
    EXPECT_NEAR(accent.at(10, 0), single, 1e-6);
    // Had the accent triggered again in a later block, the new hit would change this sample.
    EXPECT_NEAR(later.at(0, 200), single, 1e-6) << "played once, not every block";
    // The ring-out and the zeroed kick volume leave silence before the auditions start.
    render(12000);
    setStrip(kKick, kOffsetVolume, 0.0f); // the long kick
    render(kBlock);
    setStrip(kKick, kOffsetVolume, 0.75f);

    // The default strip reverb of each instrument, in instrument order; the expected level below
    // uses these values.
    const float reverbs[8] = {0.47f, 0.75f, 0.75f, 0.47f, 0.47f, 0.47f, 0.75f, 0.75f};
    for (int i = 1; i <= 8; ++i)
        setStrip(i, kOffsetPlay, 1.0f);
    Capture auditions = render(kBlock);
    Capture after = render(4 * kBlock);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(host.getParameter(audio::instrumentParam(i - 1, kOffsetPlay)), 0.0f) << i;
        const double expected = voiceLevel(kDirectLeft, 100, 1.0f, 0.75f) +
                                voiceLevel(kReverbLevel, 100, 1.0f, reverbs[i - 1] * 0.75f * 0.4f);
        // Channel 2 × (i − 1) is the left channel of instrument i's own pair, set up at the start
        // of this test.
        EXPECT_NEAR(auditions.at(2 * (i - 1), 0), expected, 1e-6) << i;
        EXPECT_NEAR(after.at(2 * (i - 1), 100), expected, 1e-6) << i;
    }
}

TEST_F(Playback, PlayRunsTheRhythmOnTheInternalClock) {
    set(audio::kHumanize, 0.0f);
    set(audio::kInternalBpm, 1.0f);
    set(audio::kBpm, (120.0f - 20.0f) / 300.0f);
    setStrip(kKick, kOffsetReverb, 0.0f);
    set(audio::kPlay, 1.0f);
    // 44100 + 64 frames cover beats 0, 1 and 2 and leave room for the check 8 frames after frame
    // 44100.
    Capture out = render(44100 + kBlock);
    // The test rhythm's variation: a kick on every beat, 22050 frames apart
    // at 120 bpm; each hit cuts the one before, so each beat raises the sum.
    EXPECT_GT(out.at(0, 0), 0.0);
    for (std::size_t beat : {22050u, 44100u})
        EXPECT_GT(out.at(0, beat + 8), out.at(0, beat - 8) + 0.1) << beat;
    set(audio::kPlay, 0.0f);
}

} // namespace
} // namespace bz::test
