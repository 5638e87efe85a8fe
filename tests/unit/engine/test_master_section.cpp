/*
 * Tests the master section's limiters by setting the shared PluginAudioData and then calling
 * updateSettings or process on work buffers. The tests cover the drive and make-up laws, gain
 * smoothing toward a target on loud input, pass-through while switched off, slow recovery after a
 * loud block, and silent blocks that are skipped without any buffers. They also check that a
 * full-scale ceiling holds at every rate and setting, and how peaks map to meter values. Each
 * limiter handles one channel pair, and the tests read it back through getLimiter.
 */
#include "EngineFixture.h"

#include "engine/MasterSection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bz::test {
namespace {

// params is declared before master, so it is constructed before master is built from it.
class MasterSectionTest : public ::testing::Test {
  protected:
    // Sets every frame of one channel to a constant, giving a steady level to the pair that holds
    // that channel.
    void fill(WorkBuffers& work, int channel, double value) {
        std::fill(work.data[channel].begin(), work.data[channel].end(), value);
    }

    PluginAudioData params;
    audio::MasterSection master{params};
};

TEST_F(MasterSectionTest, LimiterAndMakeUpSettingsFollowTheirLaws) {
    struct Case {
        float limiter, makeUp;
        double drive, makeUpGain;
    };
    // Drive follows 10^(2·limiter − 1), so 0 gives 0.1, 0.5 gives 1 and 1 gives 10. Make-up
    // follows 10^makeUp, so 0.5 gives √10 ≈ 3.162. For the 0.3 row, drive is 10^(−0.4) ≈ 0.398.
    const Case cases[] = {{0.0f, 0.0f, 0.1, 1.0},
                          {1.0f, 1.0f, 10.0, 10.0},
                          {0.3f, 0.4f, std::pow(10.0, 2 * 0.3f - 1.0), std::pow(10.0, 0.4f)},
                          {0.5f, 0.5f, 1.0, std::sqrt(10.0)}};
    for (const Case& c : cases) {
        params.setValue(audio::kLimiter, c.limiter);
        params.setValue(audio::kMakeUp, c.makeUp);
        // New parameter values reach the limiters only through this call, so it must come before
        // they are read.
        master.updateSettings();
        // All eight pair limiters must carry the same settings, checked to a relative tolerance of
        // 1e-6.
        for (int p = 0; p < 8; ++p) {
            EXPECT_NEAR(master.getLimiter(p).drive, c.drive, 1e-6 * c.drive) << c.limiter;
            EXPECT_NEAR(master.getLimiter(p).makeUp, c.makeUpGain, 1e-6 * c.makeUpGain);
        }
    }
}

TEST_F(MasterSectionTest, FullScaleInputPullsTheGainTowardOneOver1Point2) {
    params.setValue(audio::kLimiter, 0.0f);
    params.setValue(audio::kMakeUp, 0.0f);
    WorkBuffers work(64);
    fill(work, 0, 1.0);
    fill(work, 1, 1.0);
    master.process(work.ptrs, 64);
    const double target = 1.0 / 1.2;
    // Gain starts at 1 and covers a fixed fraction of the gap to the target on each frame. The gap
    // is 1 − 0.8333 = 0.1667, so the first output is about 1 − 0.0835 = 0.9165, since the input
    // and make-up are both 1.
    const double first = 1.0 - (1.0 - target) * 0.50118723362727224;
    EXPECT_NEAR(work.data[0][0], first, 1e-12);
    EXPECT_NEAR(work.data[1][0], first, 1e-12);
    // After 64 frames the gain has reached the target to within 1e-9.
    EXPECT_NEAR(work.data[0][63], target, 1e-9);
    EXPECT_NEAR(master.getLimiter(0).gain, target, 1e-9);
    EXPECT_EQ(master.getLimiter(1).gain, 1.0 - 0.0); // silent pairs: target 1, gain stays 1
}

// Channels 2 and 3 form pair 1. Equal and opposite samples cancel in the level that pair measures,
// so its gain stays at 1 and ±0.9 passes through unchanged.
TEST_F(MasterSectionTest, OppositeChannelsCancelInTheLevelAndAreNotLimited) {
    params.setValue(audio::kMakeUp, 0.0f);
    WorkBuffers work(32);
    fill(work, 2, 0.9);
    fill(work, 3, -0.9);
    master.process(work.ptrs, 32);
    EXPECT_DOUBLE_EQ(work.data[2][31], 0.9);
    EXPECT_DOUBLE_EQ(work.data[3][31], -0.9);
}

// With the limiter off, a make-up of 1 (×10) is neither applied nor even stored, so the samples
// stay exactly 0.5.
TEST_F(MasterSectionTest, OffPassesThroughWithoutMakeUpAndKeepsState) {
    params.setValue(audio::kLimiterOnOff, 0.0f);
    params.setValue(audio::kMakeUp, 1.0f);
    WorkBuffers work(16);
    fill(work, 0, 0.5);
    fill(work, 1, 0.5);
    master.process(work.ptrs, 16);
    EXPECT_EQ(work.data[0][15], 0.5);
    EXPECT_EQ(master.getLimiter(0).makeUp, 1.0); // not applied while off

    // The buffers still hold 0.5 from the pass-through. Switching on picks up the ×10 make-up in
    // the next process call.
    params.setValue(audio::kLimiterOnOff, 1.0f);
    master.process(work.ptrs, 16);
    EXPECT_NEAR(master.getLimiter(0).makeUp, 10.0, 1e-9);
    EXPECT_GT(work.data[0][15], 0.5);
}

TEST_F(MasterSectionTest, GainRecoversSlowlyAfterALoudBlock) {
    params.setValue(audio::kLimiter, 1.0f); // drive 10
    params.setValue(audio::kMakeUp, 0.0f);
    WorkBuffers work(8);
    fill(work, 0, 1.0);
    fill(work, 1, 1.0);
    // At drive 10, full-scale input pulls the gain below 0.1 within eight frames.
    master.process(work.ptrs, 8);
    const double low = master.getLimiter(0).gain;
    EXPECT_LT(low, 0.1);
    work.clear();
    master.process(work.ptrs, 8);
    // Each silent frame shrinks the gap between the gain and 1 by the same factor. Eight frames
    // therefore multiply the gap by that factor to the eighth power.
    const double expected = 1.0 - (1.0 - low) * std::pow(1.0 - 5.6234132519034910e-5, 8);
    EXPECT_NEAR(master.getLimiter(0).gain, expected, 1e-12);
}

TEST_F(MasterSectionTest, SilentPairsAdvanceTheirGainsAsIfTheyHadRun) {
    params.setValue(audio::kLimiter, 1.0f);
    params.setValue(audio::kMakeUp, 1.0f);
    // Both sections receive the same loud block. Afterwards master processes real silence, while
    // skipping is told that no pair carries sound and gets no buffers.
    audio::MasterSection skipping{params};
    for (audio::MasterSection* m : {&master, &skipping}) {
        WorkBuffers loud(64);
        fill(loud, 0, 1.0);
        fill(loud, 1, 0.8);
        m->process(loud.ptrs, 64);
    }
    WorkBuffers silence(512);
    for (int block = 0; block < 2600; ++block) {
        master.process(silence.ptrs, 512);
        skipping.process(nullptr, 512, 0); // no pair carries sound: nothing read
        if (block == 3 || block == 2599) {
            // Checked early (block 3) and late (block 2599), the skipped state must match the
            // processed state to within 1e-12.
            EXPECT_NEAR(skipping.getLimiter(0).gain, master.getLimiter(0).gain, 1e-12) << block;
            EXPECT_NEAR(skipping.getLimiter(0).ceilingGain, master.getLimiter(0).ceilingGain,
                        1e-12);
        }
    }
    // 2600 blocks of 512 frames is 1,331,200 frames, about 30 s at 44.1 kHz.
    EXPECT_TRUE(skipping.getLimiter(0).settled()); // 30 s later: at rest
}

// Dense velocity-127 hits of a loud sample on three notes sent to one pair.
class LimiterCeilingTest : public VoiceTest {
  protected:
    // Builds a 20000-frame stereo sample with a decay time constant of 6000 frames. Its peak of
    // 8,000,000 is close to the 24-bit full scale of 8,388,608.
    void SetUp() override {
        std::vector<std::int32_t> left(20000), right(20000);
        for (int i = 0; i < 20000; ++i) {
            const double decay = std::exp(-i / 6000.0);
            left[i] = static_cast<std::int32_t>(8000000 * decay * std::sin(i * 0.031));
            right[i] = static_cast<std::int32_t>(8000000 * decay * std::sin(i * 0.029 + 0.5));
        }
        for (int note : {36, 38, 47})
            kit.keys[note] = FakeKit::Key{static_cast<std::uint32_t>(note == 36   ? 1
                                                                     : note == 38 ? 2
                                                                                  : 3),
                                          {{1, 127, {{planar24(left, right), 20000, false}}}}};
        // Full offset volume on all three instrument strips, so the summed hits overload.
        for (int instrument = 1; instrument <= 3; ++instrument)
            setStrip(instrument, audio::kOffsetVolume, 1.0f);
    }
};

// Covers 27 combinations of rate, drive and make-up. Each one starts from a new master section and
// a cleared player, so no limiter state carries over.
TEST_F(LimiterCeilingTest, OutputNeverExceedsFullScaleAtAnyDriveMakeUpOrRate) {
    const int kNotes[] = {36, 38, 47};
    for (const float rate : {22050.0f, 44100.0f, 96000.0f}) {
        for (const float drive : {0.0f, 0.5f, 1.0f}) {
            for (const float makeUp : {0.0f, 0.5f, 1.0f}) {
                audio::MasterSection master{params};
                master.setSampleRate(rate);
                player.setSampleRate(rate);
                player.clear();
                set(audio::kLimiter, drive);
                set(audio::kMakeUp, makeUp);
                double rawPeak = 0.0, peak = 0.0;
                WorkBuffers work(256);
                for (int block = 0; block < 60; ++block) {
                    // i = 0, 37, …, 222 gives seven hits per block, plus two fixed hits, for nine
                    // velocity-127 hits in every 256 frames.
                    for (int i = 0; i < 256; i += 37)
                        player.noteOn(0, kNotes[(block + i) % 3], 127, i);
                    player.noteOn(0, 38, 127, 11);
                    player.noteOn(0, 47, 127, 200);
                    renderBlock(work);
                    rawPeak = std::max({rawPeak, work.peak(0), work.peak(1)});
                    master.process(work.ptrs, 256);
                    peak = std::max({peak, work.peak(0), work.peak(1)});
                }
                // rawPeak above 1.5 proves the test overloads. The peak must then stay at or below
                // 1 but above 0.1, so the limiter neither clips nor mutes.
                EXPECT_GT(rawPeak, 1.5) << "the hits must overload without the limiter";
                EXPECT_LE(peak, 1.0) << rate << " Hz, Limiter " << drive << ", Make Up " << makeUp;
                EXPECT_GT(peak, 0.1);
            }
        }
    }
}

TEST_F(MasterSectionTest, AttackAndReleaseTakeTheSameTimeAtEveryRate) {
    params.setValue(audio::kLimiter, 1.0f);
    params.setValue(audio::kMakeUp, 0.0f);
    double gains[2][2];
    const float rates[2] = {44100.0f, 96000.0f};
    for (int r = 0; r < 2; ++r) {
        audio::MasterSection m{params};
        m.setSampleRate(rates[r]);
        // 1 ms of a loud level, then 200 ms of silence.
        const int loudFrames = static_cast<int>(rates[r] / 1000.0f);
        WorkBuffers loud(loudFrames);
        fill(loud, 0, 0.5);
        fill(loud, 1, 0.5);
        m.process(loud.ptrs, loudFrames);
        gains[r][0] = m.getLimiter(0).gain;
        // rate / 5 is 200 ms of silence: 8820 or 19200 frames.
        WorkBuffers silence(static_cast<int>(rates[r] / 5.0f));
        m.process(silence.ptrs, silence.frames);
        gains[r][1] = m.getLimiter(0).gain;
    }
    // At drive 10 a level of 0.5 gives a target gain of 1/11. Both rates must reach it, and after
    // the silence both must end at the same gain to within 1e-3.
    EXPECT_NEAR(gains[0][0], 1.0 / 11.0, 1e-3); // settled at the target after 1 ms
    EXPECT_NEAR(gains[1][0], gains[0][0], 1e-3);
    EXPECT_LT(gains[0][1], 0.5); // 0.4 s time constant: still well down
    EXPECT_NEAR(gains[1][1], gains[0][1], 1e-3);
}

// The meter value is 1 + 20·log10(peak)/40. So 0.1 (−20 dB) gives 0.5, 0.01 (−40 dB) gives 0, 2
// (+6.02 dB) gives about 1.15, and 0 gives −infinity.
TEST(MeterTest, ValuesAreOnePlusPeakDecibelsOver40) {
    EXPECT_NEAR(audio::MasterSection::meterValue(0.1f), 0.5f, 1e-6);
    EXPECT_NEAR(audio::MasterSection::meterValue(1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(audio::MasterSection::meterValue(0.01f), 0.0f, 1e-6);
    EXPECT_NEAR(audio::MasterSection::meterValue(2.0f), 1.0f + 6.0206f / 40.0f, 1e-4); // overload
    EXPECT_EQ(audio::MasterSection::meterValue(0.0f), -std::numeric_limits<float>::infinity());

    WorkBuffers work(8);
    work.data[6][3] = -0.1; // even channel → left
    work.data[11][7] = 1.0; // odd channel → right
    work.data[4][0] = 0.05;
    // Left takes the largest magnitude among the even channels, so −0.1 beats 0.05 and reads 0.5.
    // Right takes the odd channels, where 1.0 reads 1.0.
    const audio::MeterValues v = audio::MasterSection::measure(work.ptrs, 8);
    EXPECT_NEAR(v.left, 0.5f, 1e-6);
    EXPECT_NEAR(v.right, 1.0f, 1e-6);
}

} // namespace
} // namespace bz::test
