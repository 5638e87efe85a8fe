/*
 * Tests the master section's eight stereo limiters and its meter. The tests set the limiter,
 * make-up and on/off parameters, run blocks of work buffers, and read the gain, drive and make-up
 * each limiter holds. They also check the meter's mapping from peak to display value, and its
 * split of even channels to the left and odd channels to the right.
 */
#include "EngineFixture.h"

#include "engine/MasterSection.h"

#include <cmath>
#include <limits>

namespace bz::test {
namespace {

class MasterSectionTest : public ::testing::Test {
  protected:
    void fill(WorkBuffers& work, int channel, double value) {
        std::fill(work.data[channel].begin(), work.data[channel].end(), value);
    }

    PluginAudioData params;
    audio::MasterSection master{params};
};

// Drive follows 10^(2·limiter−1) and make-up gain 10^makeUp. For example, limiter 0.5 gives drive
// 10^0 = 1, and make-up 0.5 gives √10. All eight pairs must hold the same values after
// updateSettings.
TEST_F(MasterSectionTest, LimiterAndMakeUpSettingsFollowTheirLaws) {
    struct Case {
        float limiter, makeUp;
        double drive, makeUpGain;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.1, 1.0},
                          {1.0f, 1.0f, 10.0, 10.0},
                          {0.3f, 0.4f, std::pow(10.0, 2 * 0.3f - 1.0), std::pow(10.0, 0.4f)},
                          {0.5f, 0.5f, 1.0, std::sqrt(10.0)}};
    for (const Case& c : cases) {
        params.setValue(audio::kLimiter, c.limiter);
        params.setValue(audio::kMakeUp, c.makeUp);
        master.updateSettings();
        for (int p = 0; p < 8; ++p) {
            EXPECT_NEAR(master.getLimiter(p).drive, c.drive, 1e-6 * c.drive) << c.limiter;
            EXPECT_NEAR(master.getLimiter(p).makeUp, c.makeUpGain, 1e-6 * c.makeUpGain);
        }
    }
}

// Channels 0 and 1 form pair 0. At full scale its gain leaves 1 and approaches 1/1.2, and after 64
// samples it has reached it to within 1e-9.
TEST_F(MasterSectionTest, FullScaleInputPullsTheGainTowardOneOver1Point2) {
    params.setValue(audio::kLimiter, 0.0f);
    params.setValue(audio::kMakeUp, 0.0f);
    WorkBuffers work(64);
    fill(work, 0, 1.0);
    fill(work, 1, 1.0);
    master.process(work.ptrs, 64);
    const double target = 1.0 / 1.2;
    // The first sample has moved only part of the way from 1 toward the target, by the given
    // factor.
    const double first = 1.0 - (1.0 - target) * 0.50118723362727224;
    EXPECT_NEAR(work.data[0][0], first, 1e-12);
    EXPECT_NEAR(work.data[1][0], first, 1e-12);
    EXPECT_NEAR(work.data[0][63], target, 1e-9);
    EXPECT_NEAR(master.getLimiter(0).gain, target, 1e-9);
    EXPECT_EQ(master.getLimiter(1).gain, 1.0 - 0.0); // silent pairs: target 1, gain stays 1
}

// Channels 2 and 3 form pair 1. Equal and opposite samples leave the output untouched, so the
// limiter reduces nothing.
TEST_F(MasterSectionTest, OppositeChannelsCancelInTheLevelAndAreNotLimited) {
    params.setValue(audio::kMakeUp, 0.0f);
    WorkBuffers work(32);
    fill(work, 2, 0.9);
    fill(work, 3, -0.9);
    master.process(work.ptrs, 32);
    EXPECT_DOUBLE_EQ(work.data[2][31], 0.9);
    EXPECT_DOUBLE_EQ(work.data[3][31], -0.9);
}

// Switched off, the limiter passes 0.5 through unchanged and its held make-up stays 1, even with
// the make-up parameter at 1.
TEST_F(MasterSectionTest, OffPassesThroughWithoutMakeUpAndKeepsState) {
    params.setValue(audio::kLimiterOnOff, 0.0f);
    params.setValue(audio::kMakeUp, 1.0f);
    WorkBuffers work(16);
    fill(work, 0, 0.5);
    fill(work, 1, 0.5);
    master.process(work.ptrs, 16);
    EXPECT_EQ(work.data[0][15], 0.5);
    EXPECT_EQ(master.getLimiter(0).makeUp, 1.0); // not applied while off

    // Turning it on again without calling updateSettings is enough: the next process picks up
    // make-up 10, so the output rises above 0.5.
    params.setValue(audio::kLimiterOnOff, 1.0f);
    master.process(work.ptrs, 16);
    EXPECT_NEAR(master.getLimiter(0).makeUp, 10.0, 1e-9);
    EXPECT_GT(work.data[0][15], 0.5);
}

// Limiter at 1 gives drive 10, so a full-scale block pulls the gain below 0.1.
TEST_F(MasterSectionTest, GainRecoversSlowlyAfterALoudBlock) {
    params.setValue(audio::kLimiter, 1.0f); // drive 10
    params.setValue(audio::kMakeUp, 0.0f);
    WorkBuffers work(8);
    fill(work, 0, 1.0);
    fill(work, 1, 1.0);
    master.process(work.ptrs, 8);
    const double low = master.getLimiter(0).gain;
    EXPECT_LT(low, 0.1);
    work.clear();
    master.process(work.ptrs, 8);
    // During silence the distance from 1 shrinks by the factor (1 − coefficient) on each sample,
    // so 8 samples apply that factor to the 8th power.
    const double expected = 1.0 - (1.0 - low) * std::pow(1.0 - 5.6234132519034910e-5, 8);
    EXPECT_NEAR(master.getLimiter(0).gain, expected, 1e-12);
}

// Meter value is 1 + dB/40 with dB = 20·log10(peak). For example, 0.1 is −20 dB and gives 0.5,
// 0.01 is −40 dB and gives 0, and silence gives −infinity.
TEST(MeterTest, ValuesAreOneMinusPeakDecibelsOver40) {
    EXPECT_NEAR(audio::MasterSection::meterValue(0.1f), 0.5f, 1e-6);
    EXPECT_NEAR(audio::MasterSection::meterValue(1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(audio::MasterSection::meterValue(0.01f), 0.0f, 1e-6);
    EXPECT_EQ(audio::MasterSection::meterValue(0.0f), -std::numeric_limits<float>::infinity());

    // Measure takes the largest absolute sample on each side. Left sees 0.1 from channel 6, which
    // beats 0.05 on channel 4, so left is 0.5. Right sees 1.0 from channel 11, so right is 1.
    WorkBuffers work(8);
    work.data[6][3] = -0.1; // even channel → left
    work.data[11][7] = 1.0; // odd channel → right
    work.data[4][0] = 0.05;
    const audio::MeterValues v = audio::MasterSection::measure(work.ptrs, 8);
    EXPECT_NEAR(v.left, 0.5f, 1e-6);
    EXPECT_NEAR(v.right, 1.0f, 1e-6);
}

} // namespace
} // namespace bz::test
