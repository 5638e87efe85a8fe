// Coverage rules of the generated data folder: every kit and its key map,
// the notes that must sound, the velocity layers, the "Reverb" channels and
// the sample files behind them.
#include "BundleFixture.h"

#include "kit/RhythmCatalogue.h"
#include "kit/RhythmLoader.h"
#include "kit/SetupData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace bundletest;

TEST_F(Bundle, EveryCatalogueKitHasEightInstrumentsAndAMapOfItsName) {
    const auto& kits = setupData->getKitData()->getKits();
    // Equal counts plus hasKit for each catalogue name mean the kit data holds the catalogue's
    // kits and no others.
    EXPECT_EQ(kits.size(), kitNames().size());
    for (const std::string& name : kitNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(setupData->getKitData()->hasKit(name));
        EXPECT_TRUE(setupData->getMapData()->hasMap(name));
        std::vector<std::uint32_t> types;
        for (const auto& instrument : kits.at(name)->instruments)
            types.push_back(instrument->type);
        // The types must come in this order, one of each from 1 to 8; an extra or reordered
        // instrument fails.
        EXPECT_EQ(types, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(Bundle, RequiredNotesPlayTheRightInstrument) {
    // General-MIDI drum notes, the audition notes and the "V-Drums" outputs,
    // with the mixer instrument each must reach.
    const std::vector<std::pair<int, std::uint32_t>> notes{
        {35, 1}, {36, 1}, {37, 2}, {38, 2}, {40, 2}, {41, 3}, {43, 3}, {45, 3},
        {47, 3}, {48, 3}, {50, 3}, {42, 4}, {44, 4}, {46, 4}, {51, 5}, {59, 5},
        {53, 5}, {49, 6}, {57, 6}, {52, 6}, {55, 6}, {60, 7}, {61, 7}, {62, 7},
        {63, 7}, {64, 7}, {39, 8}, {54, 8}, {56, 8}, {65, 8}, {67, 8}};
    for (const std::string& kit : kitNames())
        for (auto [note, type] : notes) {
            std::vector<std::uint32_t> types;
            setupData->getType(kit, note, types);
            // ASSERT ends the whole test at the first missing key, since front() below needs a
            // non-empty list.
            ASSERT_FALSE(types.empty()) << kit << " has no key " << note;
            // Only the first type a key reports is checked.
            EXPECT_EQ(types.front(), type) << kit << " key " << note;
        }
}

TEST_F(Bundle, PlusKitsAddPercussionOnTopOfTheirPlainKit) {
    for (std::size_t k = 0; k < kitNames().size(); ++k) {
        const std::string& name = kitNames()[k];
        if (name.back() != '+')
            continue;
        const bz::Map& plus = map(name);
        // Drops the last two characters, the plus and the one before it; map throws
        // std::out_of_range when no map has the resulting name.
        const bz::Map& plain = map(name.substr(0, name.size() - 2));
        int extra = 0;
        for (std::size_t note = 0; note < plus.keys.size(); ++note) {
            // Every key the plain kit maps must stay mapped in the plus kit; indexing both by the
            // plus map's size takes the two key arrays to be the same length.
            if (plain.keys[note]) {
                EXPECT_TRUE(plus.keys[note]) << name << " lost key " << note;
            }
            if (plus.keys[note] && !plain.keys[note])
                ++extra;
        }
        // At least four keys must be mapped only in the plus kit.
        EXPECT_GE(extra, 4) << name;
    }
}

TEST_F(Bundle, EveryPartHasFiveLayersOverTheWholeVelocityRange) {
    for (const auto& [name, part] : setupData->getKitData()->getParts()) {
        SCOPED_TRACE(name);
        const auto& ranges = part->velocityGroup->velocities;
        // At least five velocity ranges, each with its own layer.
        ASSERT_GE(ranges.size(), 5u);
        EXPECT_EQ(part->layers.size(), ranges.size());
        // The ranges must tile 1 to 127 with no gap or overlap: each start equals the previous end
        // plus one, and the last end is 127, e.g. 1-25, 26-50, 51-75, 76-100, 101-127.
        int expected = 1;
        for (const auto& range : ranges) {
            EXPECT_EQ(range->start, expected);
            expected = range->end + 1;
        }
        EXPECT_EQ(expected, 128);
        std::set<std::string> files;
        for (const auto& layer : part->layers) {
            ASSERT_EQ(layer->samples.size(), 1u);
            for (const auto& channel : layer->samples.front()->channels)
                files.insert(channel->fileName);
        }
        // Two files per layer, all different: five layers need ten distinct names, so no layer
        // reuses another's recording.
        EXPECT_EQ(files.size(), 2 * part->layers.size()) << "layers must be distinct recordings";
    }
}

TEST_F(Bundle, EverySampleHasADirectAndAReverbChannelWithMatchingFiles) {
    for (const auto& [name, sample] : setupData->getKitData()->getSamples()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sample->channels.size(), 2u);
        EXPECT_NE(sample->channels[0]->name, "Reverb");
        EXPECT_EQ(sample->channels[1]->name, "Reverb");
    }
    for (const auto& [file, channel] : setupData->getKitData()->getChannels()) {
        SCOPED_TRACE(file);
        WavHeader left = readHeader(kBundle / "samples" / (file + "-L"));
        WavHeader right = readHeader(kBundle / "samples" / (file + "-R"));
        // Each side must be PCM (format 1), 24-bit, 3 bytes per frame (one channel) and 44100 Hz.
        for (const WavHeader& h : {left, right}) {
            ASSERT_TRUE(h.ok);
            EXPECT_EQ(h.format, 1);
            EXPECT_EQ(h.bits, 24);
            EXPECT_EQ(h.blockAlign, 3);
            EXPECT_EQ(h.rate, 44100u);
        }
        EXPECT_EQ(left.dataSize, right.dataSize);
        // More than 2000 frames of 3 bytes, so every recording lasts more than about 45 ms at
        // 44100 Hz.
        EXPECT_GT(left.dataSize, 3u * 2000u);
    }
}

TEST_F(Bundle, EveryKitStaysUnderEightyMegabytes) {
    for (const std::string& kit : kitNames()) {
        // A file shared by several keys is counted once.
        std::uintmax_t bytes = loadedBytes(kitFiles(*setupData, kit));
        EXPECT_LT(double(bytes), 80e6) << kit;
    }
}

TEST_F(Bundle, EveryRhythmFileReadsIntoVariationsAndFillsWithTheCatalogueMeter) {
    std::vector<bz::Rhythm> rhythms;
    bz::loadRhythms(rhythms, kBundle.string());
    ASSERT_EQ(rhythms.size(), std::size_t(bz::kRhythmCount));
    for (int i = 0; i < bz::kRhythmCount; ++i) {
        const bz::RhythmInfo& info = bz::rhythmInfo(i);
        SCOPED_TRACE(info.name);
        int numerator = 0, denominator = 0;
        // A time signature such as "7/8" must parse into two integers; otherwise the test stops.
        ASSERT_EQ(std::sscanf(info.timeSignature.c_str(), "%d/%d", &numerator, &denominator), 2);
        const bz::Rhythm& r = rhythms[std::size_t(i)];
        for (const bz::PatternGroup* group : {&r.variations, &r.fills}) {
            EXPECT_EQ(group->patterns.size(), 24u);
            EXPECT_EQ(group->numerator, numerator);
            EXPECT_EQ(group->denominator, denominator);
        }
        // Bar length in quarter-note beats: 7/8 gives 7 * 4 / 8 = 3.5, 6/8 gives 3.
        double bar = numerator * 4.0 / denominator;
        for (const bz::Pattern& p : r.variations.patterns) {
            EXPECT_EQ(p.channel, 1);
            EXPECT_EQ(p.length, r.variations.patterns.front().length) << "track " << p.track;
            EXPECT_GT(p.length, 0.0);
            // Variations may span several bars, but only whole bars, and all share the first one's
            // length.
            EXPECT_DOUBLE_EQ(std::fmod(p.length, bar), 0.0);
        }
        for (const bz::Pattern& p : r.fills.patterns) {
            EXPECT_EQ(p.channel, 2);
            // Every fill is exactly one bar.
            EXPECT_DOUBLE_EQ(p.length, bar) << "track " << p.track;
        }
    }
}

} // namespace
