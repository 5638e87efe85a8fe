/*
 * Tests of the voice player through a shared engine fixture. Each test fills the fake kit with
 * notes, which map to an instrument strip and to velocity layers of synthetic 24-bit planar
 * samples. It then sets strip and global parameters, starts or chokes hits on the player, renders
 * blocks into work buffers, and checks the output frames or the voice list against levels worked
 * out by expectedLevel. Tests that loop over cases call player.clear() first, so that voices left
 * from an earlier case do not add to the output or to the voice count.
 */
#include "EngineFixture.h"

#include <cmath>

namespace bz::test {
namespace {

using audio::kOffsetMute;
using audio::kOffsetOut;
using audio::kOffsetReverb;
using audio::kOffsetSolo;
using audio::kOffsetVelocity;
using audio::kOffsetVolume;

// What one frame of a constant sample contributes.
double expectedLevel(std::int32_t value, std::int32_t level, float master, float gain) {
    // The sample value is divided by 8388607, the 24-bit positive full scale. It is then
    // multiplied by the level and by 0.007874016, about 1/127, so level 127 gives unit gain. For
    // example, a full-scale value at level 127 with master and gain 1 gives about 1.0.
    return static_cast<double>(value) / 8388607.0 * level * 0.007874016 * master * gain;
}

// Each case's level is velocity × 127 / 100 with integer truncation, because the soft layer's
// range ends at 100. For example, 50 gives 6350 / 100 = 63, and 1 gives 1. Every velocity here is
// at most 100, so the soft layer at kHalfScale is the one expected.
TEST_F(VoiceTest, HitPlaysItsLayerAtVelocityVolumeAndMasterLevel) {
    struct Case {
        std::int32_t velocity;
        float volume;
        float master;
        std::int32_t level; // velocity × 127 / upper bound 100
    };
    const Case cases[] = {
        {100, 1.0f, 1.0f, 127}, {50, 1.0f, 1.0f, 63}, {50, 0.75f, 0.5f, 63}, {1, 0.25f, 1.0f, 1}};
    for (const Case& c : cases) {
        // The keys are rebuilt on every pass, so each case starts from the same two-layer kick.
        kit.keys.clear();
        FakeKit::Layer soft{1, 100, {FakeKit::constant(32, kHalfScale, false)}};
        FakeKit::Layer loud{101, 127, {FakeKit::constant(32, 8388607, false)}};
        kit.keys[36] = FakeKit::Key{kKick, {soft, loud}};
        setStrip(kKick, kOffsetVolume, c.volume);
        set(audio::kMasterVolume, c.master);
        // Clearing drops the previous case's voice, so the block holds only this hit.
        player.clear();
        player.noteOn(0, 36, c.velocity, 0);
        WorkBuffers work(16);
        renderBlock(work);
        const double expected = expectedLevel(kHalfScale, c.level, c.master, c.volume);
        // The sample is constant, so the first frame on the left and the last frame on the right
        // must both equal the one expected level.
        EXPECT_NEAR(work.data[0][0], expected, 1e-6) << c.velocity;
        EXPECT_NEAR(work.data[1][15], expected, 1e-6) << c.velocity;
    }
}

// Velocity 127 falls in the loud layer's range of 101 to 127, giving a level of 127 × 127 / 127 =
// 127 with a full-scale sample, so the output is 127 × 0.007874016, about 1.0.
TEST_F(VoiceTest, UpperBoundVelocityPlaysFullScaleAndLoudLayerIsChosen) {
    FakeKit::Layer soft{1, 100, {FakeKit::constant(8, kHalfScale, false)}};
    FakeKit::Layer loud{101, 127, {FakeKit::constant(8, 8388607, false)}};
    kit.keys[36] = FakeKit::Key{kKick, {soft, loud}};
    setStrip(kKick, kOffsetVolume, 1.0f);
    player.noteOn(0, 36, 127, 0);
    ASSERT_EQ(player.voiceCount(), 1);
    EXPECT_EQ(player.firstVoice()->velocity, 127);
    WorkBuffers work(8);
    renderBlock(work);
    EXPECT_NEAR(work.data[0][0], 127 * 0.007874016, 1e-6);
}

// The constant sample is added with a second, "Reverb" channel, and both channels are summed into
// channel 0 here. The direct part uses volume 0.8. The reverb part uses 0.5 × 0.8 × 0.25 = 0.1.
TEST_F(VoiceTest, ReverbChannelGainIsStripReverbTimesVolumeTimesGlobalReverb) {
    kit.addConstant(38, 2, 16, kHalfScale, kHalfScale, true);
    setStrip(2, kOffsetVolume, 0.8f);
    setStrip(2, kOffsetReverb, 0.5f);
    set(audio::kReverb, 0.25f);
    player.noteOn(0, 38, 127, 0);
    WorkBuffers work(4);
    renderBlock(work);
    const double direct = expectedLevel(kHalfScale, 127, 1.0f, 0.8f);
    const double reverb = expectedLevel(kHalfScale, 127, 1.0f, 0.5f * 0.8f * 0.25f);
    // Direct and reverb contributions add on the same output channel.
    EXPECT_NEAR(work.data[0][0], direct + reverb, 1e-6);

    set(audio::kReverb, 0.0f); // global reverb 0 silences the "Reverb" channel
    renderBlock(work);
    EXPECT_NEAR(work.data[0][0], direct, 1e-6);
    setStrip(2, kOffsetVolume, 0.0f); // volume 0 silences both
    renderBlock(work);
    EXPECT_EQ(work.peak(0), 0.0);
}

// The values cover the positive maximum, the negative minimum, -1 and ordinary values of both
// signs, so a wrong sign extension or a swapped plane shows up in a single frame.
TEST_F(VoiceTest, ReadsSignedPlanar24BitFrames) {
    const std::vector<std::int32_t> left = {8388607, -8388608, -1, 0x123456};
    const std::vector<std::int32_t> right = {-0x123456, 1, 0, -4194304};
    kit.keys[36] = FakeKit::Key{kKick, {{1, 127, {{planar24(left, right), 4, false}}}}};
    setStrip(kKick, kOffsetVolume, 1.0f);
    player.noteOn(0, 36, 127, 0);
    WorkBuffers work(4);
    renderBlock(work);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(work.data[0][i], expectedLevel(left[i], 127, 1.0f, 1.0f), 1e-6) << i;
        EXPECT_NEAR(work.data[1][i], expectedLevel(right[i], 127, 1.0f, 1.0f), 1e-6) << i;
    }
    EXPECT_EQ(player.voiceCount(), 0); // ended at its last frame
}

TEST_F(VoiceTest, LongSamplesDecodeEveryFrameSteadyAndFading) {
    // Random values over the whole 24-bit range, so that the eight-frame
    // loop and the frame-by-frame rest both run, at an odd start offset.
    std::vector<std::int32_t> left(3000), right(3000);
    // This is a linear congruential generator seeded with 5. Shifting right by 8 keeps the top 24
    // bits, 0 to 16777215, and subtracting 8388608 maps them onto -8388608 to 8388607.
    std::uint32_t x = 5;
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<std::int32_t>((x = x * 1664525u + 1013904223u) >> 8) - 8388608;
        right[i] = static_cast<std::int32_t>((x = x * 1664525u + 1013904223u) >> 8) - 8388608;
    }
    // The two extremes are forced in, so the decode of the minimum and the maximum is checked as
    // well.
    left[0] = -8388608;
    right[1] = 8388607;
    kit.keys[36] = FakeKit::Key{kKick, {{1, 127, {{planar24(left, right), 3000, false}}}}};
    setStrip(kKick, kOffsetVolume, 1.0f);
    player.setSampleRate(1000.0f); // release step 1/2500
    // A start offset of 3 leaves output frames 0 to 2 silent, so output frame i carries sample i −
    // 3.
    player.noteOn(0, 36, 127, 3);
    WorkBuffers work(1024);
    renderBlock(work);
    // The sample is 3000 frames long, so it does not end inside this block.
    for (int i = 3; i < 1024; ++i) {
        ASSERT_NEAR(work.data[0][i], expectedLevel(left[i - 3], 127, 1.0f, 1.0f), 1e-6) << i;
        ASSERT_NEAR(work.data[1][i], expectedLevel(right[i - 3], 127, 1.0f, 1.0f), 1e-6) << i;
    }
    // Choked at frame 101 of the next block: the fade steps down from there.
    player.choke(0, 36, 101);
    // The first block used 1024 − 3 = 1021 sample frames, so this block starts at sample 1021. The
    // last frame read is 1021 + 1023 = 2044, which is still within 3000.
    renderBlock(work);
    float gain = 1.0f;
    for (int i = 0; i < 1024; ++i) {
        // The first step down is applied at the choke frame itself, so frame 101 already plays at
        // gain 1 − 1/2500.
        if (i >= 101)
            gain -= 1.0f / 2500.0f;
        const int frame = 1021 + i;
        ASSERT_NEAR(work.data[0][i], expectedLevel(left[frame], 127, 1.0f, gain), 1e-6) << i;
        ASSERT_NEAR(work.data[1][i], expectedLevel(right[frame], 127, 1.0f, gain), 1e-6) << i;
    }
}

// The out value pair / 7 picks one of eight stereo pairs, and channel c belongs to pair c / 2. For
// example, pair 3 should sound only on channels 6 and 7.
TEST_F(VoiceTest, OutputPairRoutesToItsTwoChannelsOnly) {
    kit.addConstant(36, kKick, 8, kHalfScale);
    for (int pair : {0, 3, 7}) {
        setStrip(kKick, kOffsetOut, pair / 7.0f);
        player.clear();
        player.noteOn(0, 36, 127, 0);
        WorkBuffers work(8);
        renderBlock(work);
        for (int c = 0; c < 16; ++c) {
            if (c / 2 == pair)
                EXPECT_GT(work.peak(c), 0.0) << "pair " << pair << " channel " << c;
            else
                EXPECT_EQ(work.peak(c), 0.0) << "pair " << pair << " channel " << c;
        }
    }
}

// Each case gives the kick's mute and solo and the snare strip's solo, and whether the kick hit
// starts a voice.
TEST_F(VoiceTest, MuteAndSoloDecideWhichHitsStart) {
    struct Case {
        bool kickMute, kickSolo, snareSolo;
        bool kickPlays;
    };
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false},
        {true, true, false, true},   // solo overrides mute
        {false, false, true, false}, // another instrument soloed
        {false, true, true, true},
    };
    kit.addConstant(36, kKick, 8, kHalfScale);
    for (const Case& c : cases) {
        setStrip(kKick, kOffsetMute, c.kickMute ? 1.0f : 0.0f);
        setStrip(kKick, kOffsetSolo, c.kickSolo ? 1.0f : 0.0f);
        setStrip(2, kOffsetSolo, c.snareSolo ? 1.0f : 0.0f);
        player.clear();
        player.noteOn(0, 36, 100, 0);
        // The kit has only the kick, so the count is 1 exactly when the kick plays.
        EXPECT_EQ(player.voiceCount() == 1, c.kickPlays) << c.kickMute << c.kickSolo << c.snareSolo;
    }
}

// The soft layer's range ends at 63, the same as the strip's velocity limit, so a hit clamped to
// 63 stays in the soft layer and is scaled up to full level.
TEST_F(VoiceTest, VelocityAboveTheLimitPlaysAtTheLimit) {
    FakeKit::Layer soft{1, 63, {FakeKit::constant(8, kHalfScale, false)}};
    FakeKit::Layer loud{64, 127, {FakeKit::constant(8, 8388607, false)}};
    kit.keys[36] = FakeKit::Key{kKick, {soft, loud}};
    setStrip(kKick, kOffsetVelocity, 0.5f); // 0.5 × 127 → 63
    player.noteOn(0, 36, 120, 0);
    ASSERT_EQ(player.voiceCount(), 1);
    EXPECT_EQ(player.firstVoice()->velocity, 127); // 63 × 127 / 63, soft layer
    WorkBuffers work(8);
    renderBlock(work);
    EXPECT_NEAR(work.data[0][0], expectedLevel(kHalfScale, 127, 1.0f, 0.75f), 1e-6);
}

// Each note here fails for a different reason: a velocity outside every layer, instrument 0, a
// strip number with no strip, a layer range ending at 0 under a velocity limit of 0, notes outside
// the usable range, or a note missing from the kit.
TEST_F(VoiceTest, HitsThatFindNothingToPlayStartNoVoice) {
    FakeKit::Layer onlyLoud{100, 127, {FakeKit::constant(8, kHalfScale, false)}};
    kit.keys[36] = FakeKit::Key{kKick, {onlyLoud}}; // velocity 50 matches no range
    kit.keys[40] = FakeKit::Key{0, {onlyLoud}};     // no instrument
    kit.keys[41] = FakeKit::Key{9, {onlyLoud}};     // no such strip
    kit.keys[43] = FakeKit::Key{3, {{0, 0, {FakeKit::constant(8, 1, false)}}}}; // range ends at 0
    setStrip(3, kOffsetVelocity, 0.0f);
    player.noteOn(0, 36, 50, 0);
    player.noteOn(0, 40, 110, 0);
    player.noteOn(0, 41, 110, 0);
    player.noteOn(0, 43, 110, 0);
    player.noteOn(0, -1, 110, 0);
    player.noteOn(0, 200, 110, 0);
    player.noteOn(0, 37, 110, 0); // not in the kit
    EXPECT_EQ(player.voiceCount(), 0);
}

// At 1000 Hz, 2.5 seconds is 2500 samples, so the retriggered voice loses 1/2500 of gain per
// frame.
TEST_F(VoiceTest, RetriggerFadesTheEarlierVoiceIn2Point5Seconds) {
    const float rate = 1000.0f; // release step 1/2500
    player.setSampleRate(rate);
    kit.addConstant(36, kKick, 4000, kHalfScale);
    setStrip(kKick, kOffsetVolume, 1.0f);
    player.noteOn(0, 36, 127, 0);
    WorkBuffers work(100);
    renderBlock(work);
    player.noteOn(0, 36, 127, 0);
    ASSERT_EQ(player.voiceCount(), 2);
    const audio::Voice* first = player.firstVoice();
    EXPECT_FALSE(first->active);
    EXPECT_FLOAT_EQ(first->gainStep, 1.0f / 2500.0f);
    renderBlock(work);
    // After one block of 100 frames, the gain is 1 − 100/2500 = 0.96.
    EXPECT_NEAR(first->gain, 1.0f - 100.0f / 2500.0f, 1e-5);
    setStrip(kKick, kOffsetVolume, 0.5f); // a fading voice keeps its own gain
    renderBlock(work);
    EXPECT_NEAR(first->gain, 1.0f - 200.0f / 2500.0f, 1e-5);
    EXPECT_FLOAT_EQ(first->next->gain, 0.5f); // the new voice follows the strip
    // Two blocks have been rendered since the retrigger. The loop counts blocks until the earlier
    // voice is removed, with an upper bound so that a voice that never ends cannot hang the test.
    int blocks = 2;
    while (player.voiceCount() == 2 && blocks < 100) {
        renderBlock(work);
        ++blocks;
    }
    // Gone after 2500 samples of fading (25 blocks of 100), within a block.
    EXPECT_GE(blocks, 25);
    // Float rounding in the repeated subtraction can leave a small remainder, so removal may come
    // one block later.
    EXPECT_LE(blocks, 26);
}

// At 7500 Hz, 0.133 seconds is about 1000 samples, so the open hi-hat loses 1/1000 per frame. It
// is at 0.5 after 500 frames and gone within the next 1000.
TEST_F(VoiceTest, ClosedOrPedalHiHatCutsOpenHiHatIn0Point133Seconds) {
    player.setSampleRate(7500.0f); // hi-hat choke step 1/1000
    kit.addConstant(46, kHiHat, 8000, kHalfScale);
    kit.addConstant(42, kHiHat, 8000, kHalfScale);
    kit.addConstant(44, kHiHat, 8000, kHalfScale);
    setStrip(kHiHat, kOffsetVolume, 1.0f);
    for (int cutter : {42, 44}) {
        player.clear();
        player.noteOn(0, 46, 127, 0);
        player.noteOn(0, cutter, 127, 0);
        const audio::Voice* open = player.firstVoice();
        EXPECT_FLOAT_EQ(open->gainStep, 1.0f / 1000.0f) << cutter;
        WorkBuffers work(500);
        renderBlock(work);
        // The looser tolerance allows for float error built up over 500 steps.
        EXPECT_NEAR(open->gain, 0.5f, 1e-4);
        renderBlock(work);
        renderBlock(work);
        EXPECT_EQ(player.voiceCount(), 1) << cutter; // the open hi-hat is gone
    }
}

// Both voices start before the strips are muted. The later muted hits must still put the earlier
// voices of their group or note into their fade, while adding no voices of their own.
TEST_F(VoiceTest, MutedHitStillCutsEarlierVoices) {
    kit.addConstant(46, kHiHat, 8000, kHalfScale);
    kit.addConstant(42, kHiHat, 8000, kHalfScale);
    kit.addConstant(36, kKick, 8000, kHalfScale);
    player.noteOn(0, 46, 127, 0);
    player.noteOn(0, 36, 127, 0);
    setStrip(kHiHat, kOffsetMute, 1.0f);
    setStrip(kKick, kOffsetMute, 1.0f);
    player.noteOn(0, 42, 127, 0); // muted: no voice, but cuts the open hi-hat
    player.noteOn(0, 36, 127, 0); // muted: no voice, but cuts the earlier kick
    ASSERT_EQ(player.voiceCount(), 2);
    for (const audio::Voice* v = player.firstVoice(); v; v = v->next)
        EXPECT_FALSE(v->active) << v->note;
}

// The block size is 64, so an offset lands in block offset / 64 at frame offset % 64. For example,
// 69 gives block 1, frame 5, and 130 gives block 2, frame 2.
TEST_F(VoiceTest, StartDelayCarriesAcrossBlocks) {
    kit.addConstant(36, kKick, 1000, kHalfScale);
    struct Case {
        std::int32_t offset;
        int block;      // the block the first sample lands in
        int firstFrame; // its frame there
    };
    const Case cases[] = {{0, 0, 0}, {10, 0, 10}, {64, 1, 0}, {69, 1, 5}, {130, 2, 2}};
    for (const Case& c : cases) {
        player.clear();
        player.noteOn(0, 36, 127, c.offset);
        // Every block before the expected one must be wholly silent, which shows that the
        // remaining delay was carried over rather than restarted.
        for (int block = 0; block <= c.block; ++block) {
            WorkBuffers work(64);
            renderBlock(work);
            int first = -1;
            for (int i = 0; i < 64 && first < 0; ++i)
                if (work.data[0][i] != 0.0)
                    first = i;
            EXPECT_EQ(first, block == c.block ? c.firstFrame : -1)
                << "offset " << c.offset << " block " << block;
        }
    }
}

// While sustain is down, the retrigger does not start the earlier voice fading. It stays active
// with no gain step, and its gain holds at 1 through a block.
TEST_F(VoiceTest, SustainPedalHoldsChokedVoicesUntilLifted) {
    player.setSampleRate(1000.0f); // held-note release step 1/50
    kit.addConstant(36, kKick, 8000, kHalfScale);
    setStrip(kKick, kOffsetVolume, 1.0f);
    player.setSustain(true);
    player.noteOn(0, 36, 127, 0);
    player.noteOn(0, 36, 127, 0);
    const audio::Voice* first = player.firstVoice();
    EXPECT_TRUE(first->active);
    EXPECT_FALSE(first->held);
    EXPECT_EQ(first->gainStep, 0.0f);
    WorkBuffers work(25);
    renderBlock(work);
    EXPECT_FLOAT_EQ(first->gain, 1.0f);

    // Lifting the pedal applies the held choke at once. At 1000 Hz the step is 1/50, so 25 frames
    // later the gain is 0.5, and the voice is gone after 50 more frames.
    player.setSustain(false);
    EXPECT_FALSE(first->active);
    EXPECT_FLOAT_EQ(first->gainStep, 1.0f / 50.0f);
    EXPECT_TRUE(first->next->active); // the voice not choked plays on
    renderBlock(work);
    EXPECT_NEAR(first->gain, 0.5f, 1e-5);
    renderBlock(work);
    renderBlock(work);
    EXPECT_EQ(player.voiceCount(), 1);
}

// Channel -1 removes every voice of note 36 at once, including the one still waiting on its start
// offset of 5. The snare voice is left in place.
TEST_F(VoiceTest, ChokeOnChannelMinusOneRemovesAtOnce) {
    kit.addConstant(36, kKick, 800, kHalfScale);
    kit.addConstant(38, 2, 800, kHalfScale);
    player.noteOn(0, 36, 127, 0);
    player.noteOn(0, 38, 127, 0);
    player.noteOn(0, 36, 127, 5);
    player.choke(-1, 36);
    ASSERT_EQ(player.voiceCount(), 1);
    EXPECT_EQ(player.firstVoice()->note, 38);
}

TEST_F(VoiceTest, DensePlayingStaysWithinTheVoiceLimitAndEveryNewHitSounds) {
    // Two notes with a direct and a "Reverb" channel each; the sustain
    // pedal keeps every voice from fading, so only the limit bounds them.
    kit.addConstant(36, kKick, 100000, kHalfScale, kHalfScale, true);
    kit.addConstant(38, 2, 100000, kHalfScale, kHalfScale, true);
    setStrip(kKick, kOffsetVolume, 1.0f);
    setStrip(2, kOffsetVolume, 1.0f);
    player.setSustain(true);
    const std::int32_t limit = player.voiceLimit();
    ASSERT_EQ(limit, 64);
    const std::int32_t capacity = player.getPool().capacity();
    WorkBuffers work(64);
    for (int block = 0; block < 40; ++block) {
        for (int i = 0; i < 30; ++i)
            player.noteOn(0, i % 2 == 0 ? 36 : 38, 20 + (block * 7 + i) % 100, i);
        EXPECT_LE(player.getPool().sounding(), limit);
        EXPECT_LE(player.voiceCount(), capacity);
        // The newest hit is never the one stolen.
        std::int32_t newest = 0;
        // The last hit of the block, at offset 29, is expected to leave two unstolen voices, one
        // for each of its two channels.
        for (const audio::Voice* v = player.firstVoice(); v; v = v->next)
            if (!v->stolen && v->startDelay == 29)
                ++newest;
        EXPECT_EQ(newest, 2) << block;
        renderBlock(work);
        // A finite last frame shows that stealing and reuse left no voice reading invalid data.
        EXPECT_TRUE(std::isfinite(work.data[0][63]));
    }
    // Voices are reused from the pool rather than allocated, so the capacity stays at its first
    // value.
    EXPECT_EQ(player.getPool().capacity(), capacity); // never grew
}

TEST_F(VoiceTest, TheQuietestVoiceIsStolenAndFadesOutWithin5Milliseconds) {
    // The first voice is at velocity 127 and the second at 10. Velocity-100 voices then fill the
    // pool up to the limit, with sustain keeping any of them from fading.
    player.setSampleRate(1000.0f); // steal fade: 5 frames from gain 1
    kit.addConstant(36, kKick, 100000, kHalfScale);
    setStrip(kKick, kOffsetVolume, 1.0f);
    player.setSustain(true);
    WorkBuffers work(16);
    player.noteOn(0, 36, 127, 0);
    player.noteOn(0, 36, 10, 0); // the quietest
    for (int i = 2; i < player.voiceLimit(); ++i)
        player.noteOn(0, 36, 100, 0);
    renderBlock(work);
    ASSERT_EQ(player.voiceCount(), player.voiceLimit());
    // One hit beyond the limit steals a batch of the quietest voices. The stolen voices stop
    // counting as sounding, and the new hit adds one, which gives limit − batch + 1.
    player.noteOn(0, 36, 100, 4);
    const audio::Voice* loud = player.firstVoice();
    const audio::Voice* quiet = loud->next;
    ASSERT_EQ(quiet->velocity, 10);
    EXPECT_TRUE(quiet->stolen);
    EXPECT_FALSE(loud->stolen);
    const auto batch = static_cast<std::int32_t>(audio::VoicePlayer::kStealBatch);
    EXPECT_EQ(player.getPool().sounding(), player.voiceLimit() - batch + 1);
    // At 1000 Hz the steal fade lasts 5 frames, so the stolen voices end within this 16-frame
    // block.
    renderBlock(work);
    // The stolen voices ended within the block; the loudest plays on.
    EXPECT_EQ(player.voiceCount(), player.voiceLimit() - batch + 1);
    for (const audio::Voice* v = player.firstVoice(); v; v = v->next)
        EXPECT_NE(v->velocity, 10);
    EXPECT_EQ(player.firstVoice()->velocity, 127);
}

TEST_F(VoiceTest, AVoiceEndsOnceTheRestOfItsSampleIsBelowMinus100Decibels) {
    // A loud first 1024 frames, then a tail at value 80 (−100.4 dBFS at full
    // gain) or 90 (−99.4 dBFS).
    for (const std::int32_t tail : {80, 90}) {
        // The first 1024 frames are loud, so the first block plays them. After that, only the tail
        // decides whether the voice ends.
        std::vector<std::int32_t> plane(8192, tail);
        std::fill(plane.begin(), plane.begin() + 1024, kHalfScale);
        kit.keys[36] = FakeKit::Key{kKick, {{1, 127, {{planar24(plane, plane), 8192, false}}}}};
        setStrip(kKick, kOffsetVolume, 1.0f);
        player.clear();
        player.noteOn(0, 36, 127, 0);
        WorkBuffers work(1024);
        renderBlock(work);
        EXPECT_EQ(player.voiceCount(), tail == 80 ? 0 : 1) << tail;
    }
    // A soft hit ends sooner: the same tail at velocity 64 is below −100 dB.
    player.clear();
    player.noteOn(0, 36, 64, 0);
    WorkBuffers work(1024);
    renderBlock(work);
    EXPECT_EQ(player.voiceCount(), 0);
}

TEST_F(VoiceTest, ChokesAndRetriggersFadeFromTheOffsetOfTheirHit) {
    // At 7500 Hz, 2.5 seconds is 18750 samples. The hi-hat plays on pair 0, channels 0 and 1, and
    // the kick plays on pair 1, channels 2 and 3.
    player.setSampleRate(7500.0f); // hi-hat choke step 1/1000, release 1/18750
    kit.addConstant(46, kHiHat, 20000, kHalfScale);
    kit.addConstant(42, kHiHat, 20000, kHalfScale);
    kit.addConstant(36, kKick, 20000, kHalfScale);
    setStrip(kHiHat, kOffsetVolume, 1.0f);
    setStrip(kHiHat, kOffsetOut, 0.0f);
    setStrip(kKick, kOffsetVolume, 1.0f);
    setStrip(kKick, kOffsetOut, 1.0f / 7.0f); // pair 1
    const double full = expectedLevel(kHalfScale, 127, 1.0f, 1.0f);
    WorkBuffers work(2048);
    player.noteOn(0, 46, 127, 0);
    player.noteOn(0, 36, 127, 0);
    renderBlock(work);
    player.noteOn(0, 42, 127, 1900); // closed hi-hat cuts the open one at 1900
    player.noteOn(0, 36, 127, 1900); // retriggered kick
    renderBlock(work);
    // Untouched before the hit; the fade's first step at the hit's frame.
    EXPECT_NEAR(work.data[0][1899], full, 1e-6);
    // Each channel carries the fading earlier voice plus the new hit at full level.
    EXPECT_NEAR(work.data[0][1900], full * (1.0 - 1.0 / 1000.0) + full, 1e-6);
    // From frame 1900 to frame 2047 inclusive, 148 steps of 1/1000 have been applied.
    EXPECT_NEAR(work.data[0][2047], full * (1.0 - 148.0 / 1000.0) + full, 1e-5);
    EXPECT_NEAR(work.data[2][1899], full, 1e-6);
    EXPECT_NEAR(work.data[2][1900], full * (1.0 - 1.0 / 18750.0) + full, 1e-6);

    // A choke in a later block than its hit's offset waits for it.
    player.clear();
    player.noteOn(0, 46, 127, 0);
    // An offset of 2148 falls in the next block at frame 100 (2148 − 2048). The open hi-hat must
    // therefore stay at full level for the whole of the first block.
    player.noteOn(0, 42, 127, 2048 + 100);
    renderBlock(work);
    EXPECT_NEAR(work.data[0][2047], full, 1e-6);
    renderBlock(work);
    EXPECT_NEAR(work.data[0][99], full, 1e-6);
    EXPECT_NEAR(work.data[0][100], full * (1.0 - 1.0 / 1000.0) + full, 1e-6);
}

} // namespace
} // namespace bz::test
