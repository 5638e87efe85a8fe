// The generator's own rules: harder hits sound different (not only louder),
// output is reproducible, and the composed patterns fit the reader's rules.
#include "Composer.h"
#include "Kits.h"
#include "Mixing.h"
#include "kit/RhythmCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace bz::datagen;

// Spectral brightness: RMS of the first difference over RMS of the signal
// (grows with the frequency content), independent of level.
double brightness(const Mono& s) {
    // e sums the squared samples and d the squared first differences, both from index 1. For
    // example, an alternating +1, −1 signal has differences of ±2, so d ≈ 4e and the brightness is
    // 2. A constant signal gives 0, and the 1e-30 floor makes silence give 0 rather than dividing
    // by zero.
    double e = 0.0, d = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        e += double(s[i]) * s[i];
        d += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return std::sqrt(d / std::max(e, 1e-30));
}

// Collects every family's sounds, then the percussion, as pointers, so that each test can walk the
// whole catalogue in one loop.
std::vector<const SoundDef*> allSounds() {
    std::vector<const SoundDef*> out;
    for (const Family& f : families())
        for (const SoundDef& s : f.sounds) out.push_back(&s);
    for (const SoundDef& s : percussion()) out.push_back(&s);
    return out;
}

// Both seeds start at 1, so the random draws match and only the velocity differs. The soft hit
// uses the first layer's top velocity over 127. The hard hit must be at least 5% brighter than the
// soft one.
TEST(Synthesis, HarderHitsAreBrighterForEverySound) {
    for (const SoundDef* sound : allSounds()) {
        Random softSeed(1), hardSeed(1);
        Mono soft = sound->synth(double(kLayerTops.front()) / 127.0, softSeed);
        Mono hard = sound->synth(1.0, hardSeed);
        EXPECT_GT(brightness(hard), brightness(soft) * 1.05) << sound->id;
    }
}

// Two generators with equal seeds must give sample-for-sample equal output, since EXPECT_EQ
// compares the whole buffer.
TEST(Synthesis, SameSeedSameSound) {
    const SoundDef& snare = families().front().sounds[1];
    Random a(42), b(42);
    EXPECT_EQ(snare.synth(0.7, a), snare.synth(0.7, b));
}

TEST(Synthesis, ProcessedMixChangesTheSound) {
    for (const SoundDef* sound : {&families()[0].sounds[0], &percussion()[1]}) {
        Random r(7);
        Stereo natural = place(sound->synth(1.0, r), sound->pan, sound->widthMs);
        Stereo mixed = processed(natural, sound->treatment);
        // Both signals are scaled to a peak of 1 first, so a pure change of level does not count
        // as a difference.
        scale(natural, 1.0 / peakOf(natural));
        scale(mixed, 1.0 / peakOf(mixed));
        double diff = 0.0;
        for (std::size_t i = 0; i < natural.frames(); ++i) diff += std::fabs(natural.left[i] - mixed.left[i]);
        // The mean absolute left-channel difference per frame must exceed 0.005.
        EXPECT_GT(diff / double(natural.frames()), 0.005) << sound->id;
    }
}

// The generator's rhythm table and the catalogue must list the same rhythms in the same order. The
// catalogue's time signature only has to start with numerator/denominator, since rfind at position
// 0 is a prefix test.
TEST(Composer, RhythmTableAgreesWithTheCatalogue) {
    ASSERT_EQ(rhythms().size(), std::size_t(bz::kRhythmCount));
    for (int i = 0; i < bz::kRhythmCount; ++i) {
        const RhythmDef& r = rhythms()[std::size_t(i)];
        const bz::RhythmInfo& info = bz::rhythmInfo(i);
        EXPECT_EQ(r.name, info.name);
        EXPECT_EQ(std::to_string(r.fileNumber), info.fileNumber);
        EXPECT_EQ(std::to_string(r.tempoLow) + "-" + std::to_string(r.tempoHigh), info.tempoRange);
        EXPECT_EQ(info.timeSignature.rfind(std::to_string(r.numerator) + "/" + std::to_string(r.denominator), 0), 0u)
            << info.timeSignature;
        // The grouping must add up to the numerator. The skeleton's steps, each multiplied by its
        // count of strokes, must add up to the cycle length.
        int groupSum = 0;
        for (int g : r.grouping) groupSum += g;
        EXPECT_EQ(groupSum, r.numerator) << r.name;
        double skeleton = 0.0;
        for (const Segment& seg : r.skeleton) skeleton += seg.step * double(seg.strokes.size());
        EXPECT_DOUBLE_EQ(skeleton, r.cycleBeats()) << r.name;
    }
}

// Each rhythm composes 24 variations spanning its cycle and 24 fills spanning one bar.
TEST(Composer, PatternsSpanTheirCycleAndFillsOneBar) {
    for (const RhythmDef& r : rhythms()) {
        SCOPED_TRACE(r.name);
        ComposedRhythm c = compose(r);
        ASSERT_EQ(c.variations.size(), 24u);
        ASSERT_EQ(c.fills.size(), 24u);
        auto check = [&](const ComposedPattern& p, double length) {
            ASSERT_FALSE(p.hits.empty());
            EXPECT_DOUBLE_EQ(p.lengthBeats, length);
            // The reader rounds the last note-on up to whole bars.
            EXPECT_GT(p.hits.back().beat, length - r.barBeats() + 1e-9);
            EXPECT_LT(p.hits.back().beat, length);
            std::set<int> velocities;
            for (const Hit& h : p.hits) {
                EXPECT_GE(h.velocity, 1);
                EXPECT_LE(h.velocity, 127);
                velocities.insert(h.velocity);
            }
            // Hits on a single velocity would mean no accents, so at least two distinct velocities
            // are required.
            EXPECT_GT(velocities.size(), 1u) << "velocities must follow accents";
        };
        for (const ComposedPattern& p : c.variations) check(p, r.cycleBeats());
        for (const ComposedPattern& p : c.fills) check(p, r.barBeats());
    }
}

// Variation 14 is checked against the skeleton stroke by stroke. The beat advances by each
// segment's step.
TEST(Composer, DefaultVariationPlaysTheSkeleton) {
    for (const RhythmDef& r : rhythms()) {
        const ComposedRhythm composed = compose(r);
        const ComposedPattern& groove = composed.variations[14];
        double beat = 0.0;
        for (const Segment& seg : r.skeleton)
            for (char stroke : seg.strokes) {
                // 'D' must be matched by a kick and 'T' by a snare. Any other stroke is skipped,
                // but it still advances the beat.
                int expected = stroke == 'D' ? note::Kick : stroke == 'T' ? note::Snare : 0;
                if (expected) {
                    bool found = false;
                    for (const Hit& h : groove.hits)
                        found |= h.note == expected && std::fabs(h.beat - beat) < 1e-9 && h.velocity >= 80;
                    EXPECT_TRUE(found) << r.name << ": " << stroke << " at beat " << beat;
                }
                beat += seg.step;
            }
    }
}

} // namespace
