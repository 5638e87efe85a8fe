// The generator's own rules: harder hits sound different (not only louder),
// output is reproducible, and the composed patterns fit the reader's rules.
// The sound tests read the packaged recordings (scripts/install-deps).
#include "Composer.h"
#include "Kits.h"
#include "Mixing.h"
#include "kit/RhythmCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace bz::datagen;

// Gathers the sounds of every family in family order, then the percussion sounds, so each test
// below covers both kinds of sound in one loop.
std::vector<const SoundDef*> allSounds() {
    std::vector<const SoundDef*> out;
    for (const Family& f : families())
        for (const SoundDef& s : f.sounds)
            out.push_back(&s);
    for (const SoundDef& s : percussion())
        out.push_back(&s);
    return out;
}

// Averages the two channels frame by frame (left 0.4, right 0.2 gives 0.3), so a hit is compared
// as one waveform whatever its stereo placement.
Mono mid(const Stereo& s) {
    Mono m(s.frames());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = 0.5f * (s.left[i] + s.right[i]);
    return m;
}

// How far two hits are from being one hit at two gains: the largest
// difference of their peak-normalised waveforms (0 for a gain copy).
double shapeDifference(const Stereo& a, const Stereo& b) {
    // Each waveform is divided by its own peak, so a copy at any gain maps onto the same values
    // and scores 0; past the end of the shorter one its value counts as 0, so a length difference
    // also shows up.
    Mono x = mid(a), y = mid(b);
    double pa = peakOf(x), pb = peakOf(y), diff = 0.0;
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        double u = i < x.size() ? x[i] / pa : 0.0, v = i < y.size() ? y[i] / pb : 0.0;
        diff = std::max(diff, std::fabs(u - v));
    }
    return diff;
}

// Every layer comes from a recording (or, for the few synthesised sounds, a
// model), and no layer is its neighbour at another gain: a harder hit is
// another stroke, not the soft one made louder.
TEST(Sounds, EveryLayerIsAStrokeOfItsOwn) {
    for (const SoundDef* sound : allSounds()) {
        // The != on the two bools means exactly one source is set: a recording or a synthesis
        // model, never both and never neither.
        EXPECT_TRUE(bool(sound->recorded) != bool(sound->synth)) << sound->id;
        std::vector<Stereo> layers;
        for (int layer = 0; layer < kLayers; ++layer) {
            // Each layer starts from the same seed, so any difference between layers comes from
            // the layer index and not from where the random stream happens to be.
            Random seed(1);
            layers.push_back(dryHit(*sound, layer, seed));
            ASSERT_GT(layers.back().frames(), 1000u) << sound->id;
        }
        // Only adjacent layers are compared; peak-normalised samples must differ somewhere by more
        // than 0.02 for the test to pass.
        for (int layer = 1; layer < kLayers; ++layer)
            EXPECT_GT(shapeDifference(layers[std::size_t(layer - 1)], layers[std::size_t(layer)]),
                      0.02)
                << sound->id << " layers " << layer << " and " << layer + 1;
    }
}

TEST(Sounds, SameSeedSameSound) {
    // One family sound and one percussion sound, rendered twice at layer 2 from equal seeds, must
    // match sample for sample.
    for (const SoundDef* sound : {&families().front().sounds[1], &percussion().back()}) {
        Random a(42), b(42);
        Stereo x = dryHit(*sound, 2, a), y = dryHit(*sound, 2, b);
        EXPECT_EQ(x.left, y.left) << sound->id;
        EXPECT_EQ(x.right, y.right) << sound->id;
    }
}

TEST(Sounds, ProcessedMixChangesTheSound) {
    for (const SoundDef* sound : {&families()[0].sounds[0], &percussion()[1]}) {
        Random r(7);
        // The loudest layer is used; both signals are then normalised to peak 1, so a mere gain
        // change from the treatment could not pass the threshold.
        Stereo natural = dryHit(*sound, kLayers - 1, r);
        Stereo mixed = processed(natural, sound->treatment);
        scale(natural, 1.0 / peakOf(natural));
        scale(mixed, 1.0 / peakOf(mixed));
        double diff = 0.0;
        for (std::size_t i = 0; i < natural.frames(); ++i)
            diff += std::fabs(natural.left[i] - mixed.left[i]);
        EXPECT_GT(diff / double(natural.frames()), 0.005) << sound->id;
    }
}

TEST(Composer, RhythmTableAgreesWithTheCatalogue) {
    ASSERT_EQ(rhythms().size(), std::size_t(bz::kRhythmCount));
    for (int i = 0; i < bz::kRhythmCount; ++i) {
        const RhythmDef& r = rhythms()[std::size_t(i)];
        const bz::RhythmInfo& info = bz::rhythmInfo(i);
        EXPECT_EQ(r.name, info.name);
        EXPECT_EQ(std::to_string(r.fileNumber), info.fileNumber);
        EXPECT_EQ(std::to_string(r.tempoLow) + "-" + std::to_string(r.tempoHigh), info.tempoRange);
        // rfind at position 0 checks a prefix: numerator 7 and denominator 8 require the
        // catalogue's signature to begin with "7/8".
        EXPECT_EQ(info.timeSignature.rfind(
                      std::to_string(r.numerator) + "/" + std::to_string(r.denominator), 0),
                  0u)
            << info.timeSignature;
        int groupSum = 0;
        for (int g : r.grouping)
            groupSum += g;
        EXPECT_EQ(groupSum, r.numerator) << r.name;
        // Each segment plays its strokes at a fixed step, so step times stroke count summed over
        // the segments must give the cycle length in beats.
        double skeleton = 0.0;
        for (const Segment& seg : r.skeleton)
            skeleton += seg.step * double(seg.strokes.size());
        EXPECT_DOUBLE_EQ(skeleton, r.cycleBeats()) << r.name;
    }
}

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
            EXPECT_GT(velocities.size(), 1u) << "velocities must follow accents";
        };
        for (const ComposedPattern& p : c.variations)
            check(p, r.cycleBeats());
        for (const ComposedPattern& p : c.fills)
            check(p, r.barBeats());
    }
}

TEST(Composer, DefaultVariationPlaysTheSkeleton) {
    for (const RhythmDef& r : rhythms()) {
        const ComposedRhythm composed = compose(r);
        // Index 14 is the variation checked as the default, the fifteenth of the 24.
        const ComposedPattern& groove = composed.variations[14];
        double beat = 0.0;
        for (const Segment& seg : r.skeleton)
            for (char stroke : seg.strokes) {
                // Only 'D' (kick) and 'T' (snare) strokes are checked; every stroke, checked or
                // not, still advances the beat by the segment's step.
                int expected = stroke == 'D' ? note::Kick : stroke == 'T' ? note::Snare : 0;
                if (expected) {
                    bool found = false;
                    for (const Hit& h : groove.hits)
                        found |= h.note == expected && std::fabs(h.beat - beat) < 1e-9 &&
                                 h.velocity >= 80;
                    EXPECT_TRUE(found) << r.name << ": " << stroke << " at beat " << beat;
                }
                beat += seg.step;
            }
    }
}

} // namespace
