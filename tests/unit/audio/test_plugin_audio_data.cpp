/*
 * Checks that PluginAudioData builds the plugin's 77 parameters with the right names, labels,
 * classes, ranges and defaults, and that the index constants and instrumentParam agree with that
 * layout. The expected table is built from kGlobalRows and instrumentRows. checkRow then compares
 * each row through the data's index-based getters and through the parameter object cast to its
 * class. Later tests set normalised host values and read typed values and display text back, and
 * they probe indices outside the table.
 */
#include "audio/AudioParamFloat.h"
#include "audio/AudioParamInt.h"
#include "audio/AudioParamSelect.h"
#include "audio/PluginAudioData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace bz::audio;

namespace {

// The parameter class a row expects; checkRow uses it to pick the cast and the extra checks.
enum class Kind { Int, Float, Select };

struct Row {
    int32_t index;
    std::string name;
    Kind kind;
    const char* label;
    float minimum, maximum; // range, or the number of choices for a select
    float normalised;       // the value the host reads after construction
    // Expected getDisplay text at the default; for an Int row it also equals std::to_string of
    // getInt.
    const char* display;
};

// The global parameters, written out; the instrument rows follow from
// instrumentRows below.
const Row kGlobalRows[] = {
    {0, "Rhythm", Kind::Int, "Variation", 0, 35, 0.0f, "0"},
    {1, "Instrument", Kind::Int, "Variation", 0, 5, 0.0f, "0"},
    {2, "Sub Rhythm", Kind::Int, "Variation", 0, 23, 14.0f / 23.0f, "14"},
    {3, "Sub Attack", Kind::Int, "Variation", 0, 23, 14.0f / 23.0f, "14"},
    {4, "Master Volume", Kind::Float, "db", 0, 100, 1.0f, "100.0"},
    {5, "Internal Bpm", Kind::Select, "", 2, 2, 0.0f, "Passive"},
    {6, "Bpm", Kind::Int, "Bpm", 20, 320, 1.0f / 3.0f, "120"},
    {7, "Play", Kind::Select, "", 2, 2, 0.0f, "Passive"},
    {8, "Snare Side Stick", Kind::Select, "", 2, 2, 0.0f, "Passive"},
    {9, "Accent", Kind::Select, "", 2, 2, 0.0f, "Passive"},
    {10, "Fill", Kind::Select, "", 2, 2, 0.0f, "Passive"},
    {11, "Humanize", Kind::Int, "Percent", 0, 100, 0.1f, "10"},
    {12, "Limiter", Kind::Int, "Percent", 0, 100, 0.3f, "30"},
    {13, "Limiter On/Off", Kind::Select, "", 2, 2, 1.0f, "Active"},
    {14, "Make Up", Kind::Int, "Percent", 0, 100, 0.4f, "40"},
    {15, "Reverb", Kind::Int, "Percent", 0, 100, 0.4f, "40"},
    {16, "LinkVarFill", Kind::Select, "", 2, 2, 1.0f, "Active"},
    {17, "LinkRhythmInst", Kind::Select, "", 2, 2, 1.0f, "Active"},
    {18, "About", Kind::Select, "", 2, 2, 0.0f, "Passive"},
    {19, "Natural / Processed", Kind::Select, "", 2, 2, 1.0f, "Active"},
    {76, "Mapping", Kind::Int, "Mapping", 0, 1, 0.0f, "0"},
};

// Builds the 56 instrument rows: eight instruments with seven parameters each, starting at 20 + 7
// × k, so Kick takes 20..26 and Perc2 69..75. Each row's name is the instrument name followed by
// the suffix stored in the group.
std::vector<Row> instrumentRows() {
    static const char* const names[] = {"Kick", "Snare", "Tom",   "HiHat",
                                        "Ride", "Crash", "Perc1", "Perc2"};
    // Default reverb percent per instrument as display text; on a 0..100 range, 47 normalises to
    // 0.47 and 75 to 0.75.
    static const char* const reverbs[] = {"47", "75", "75", "47", "47", "47", "75", "75"};
    std::vector<Row> rows;
    for (int32_t k = 0; k < 8; ++k) {
        const std::string n = names[k];
        const int32_t first = 20 + 7 * k;
        // Only the first character is compared, which is enough because the two texts differ
        // there.
        const float reverb = reverbs[k][0] == '4' ? 47.0f / 100.0f : 75.0f / 100.0f;
        // Volume −2500 in −10000..0 normalises to 0.75, and Velocity 127 at the top of 0..127
        // normalises to 1.0.
        const Row group[] = {
            {first + 0, " Play", Kind::Select, "", 2, 2, 0.0f, "Passive"},
            {first + 1, " Mute", Kind::Select, "", 2, 2, 0.0f, "Passive"},
            {first + 2, " Solo", Kind::Select, "", 2, 2, 0.0f, "Passive"},
            {first + 3, " Velocity", Kind::Int, "Velocity", 0, 127, 1.0f, "127"},
            {first + 4, " Reverb", Kind::Int, "Percent", 0, 100, reverb, reverbs[k]},
            {first + 5, " Volume", Kind::Float, "db", -10000, 0, 0.75f, "-2500"},
            {first + 6, " Out", Kind::Int, "", 0, 7, 0.0f, "0"},
        };
        // row is a copy, so prefixing its name leaves the group untouched.
        for (Row row : group) {
            row.name = n + row.name;
            rows.push_back(row);
        }
    }
    return rows;
}

// SCOPED_TRACE tags every failure with the index and name. An ASSERT inside this void helper only
// leaves checkRow, and the caller goes on to the next row.
void checkRow(const PluginAudioData& data, const Row& row) {
    SCOPED_TRACE(std::to_string(row.index) + " " + row.name);
    const AudioParam* param = data.getParam(row.index);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->getName(), row.name);
    EXPECT_EQ(data.getName(row.index), row.name);
    EXPECT_EQ(data.getLabel(row.index), row.label);
    // Exact equality holds because the expected defaults use the same division, such as 14/23 for
    // Sub Rhythm.
    EXPECT_EQ(data.getValue(row.index), row.normalised);
    EXPECT_EQ(data.getDisplay(row.index), row.display);
    EXPECT_FALSE(param->getShowSign());
    switch (row.kind) {
    case Kind::Int: {
        auto* typed = dynamic_cast<const AudioParamInt*>(param);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getMinimum(), static_cast<int32_t>(row.minimum));
        EXPECT_EQ(typed->getMaximum(), static_cast<int32_t>(row.maximum));
        EXPECT_EQ(std::to_string(typed->getInt()), row.display);
        break;
    }
    case Kind::Float: {
        auto* typed = dynamic_cast<const AudioParamFloat*>(param);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getMinimum(), row.minimum);
        EXPECT_EQ(typed->getMaximum(), row.maximum);
        break;
    }
    // Select rows have two choices with codes 0 and 1; a normalised default of 1.0 selects Active
    // and anything else Passive. The minimum and maximum fields are not read for these rows.
    case Kind::Select: {
        auto* typed = dynamic_cast<const AudioParamSelect*>(param);
        ASSERT_NE(typed, nullptr);
        ASSERT_EQ(typed->getChoices().size(), 2u);
        EXPECT_EQ(typed->getChoices()[0].text, "Passive");
        EXPECT_EQ(typed->getChoices()[0].code, 0u);
        EXPECT_EQ(typed->getChoices()[1].text, "Active");
        EXPECT_EQ(typed->getChoices()[1].code, 1u);
        EXPECT_EQ(typed->getInt(), row.normalised == 1.0f ? 1 : 0);
        break;
    }
    }
}

} // namespace

TEST(PluginAudioData, AllParametersAtTheirDefaults) {
    PluginAudioData data;
    ASSERT_EQ(data.getPresetCount(), 1);
    EXPECT_EQ(data.getPresetName(0), "Preset 0");
    ASSERT_EQ(data.getParamCount(), 77);
    std::vector<Row> rows(std::begin(kGlobalRows), std::end(kGlobalRows));
    const std::vector<Row> instruments = instrumentRows();
    rows.insert(rows.end(), instruments.begin(), instruments.end());
    ASSERT_EQ(rows.size(), 77u);
    // Marking each index and counting 77 marks shows that the 77 rows cover 77 distinct indices,
    // so none is missing or doubled.
    std::vector<bool> seen(77, false);
    for (const Row& row : rows) {
        checkRow(data, row);
        seen[static_cast<size_t>(row.index)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 77);
}

TEST(PluginAudioData, HostReadsTheDocumentedNumbers) {
    PluginAudioData data;
    // 14/23 = 0.6086956…; EXPECT_FLOAT_EQ allows a few ulps here, while Bpm's 1/3 is compared
    // exactly.
    EXPECT_FLOAT_EQ(data.getValue(kSubRhythm), 0.6086956f);
    EXPECT_EQ(data.getValue(kBpm), 0.33333334f);
    // 44 = 20 + 7 × 3 + 3: HiHat is instrument 3, and Velocity is its fourth parameter.
    EXPECT_EQ(data.getName(44), "HiHat Velocity");
    EXPECT_EQ(data.getLabel(44), "Velocity");
    EXPECT_EQ(data.getDisplay(44), "127");
}

TEST(PluginAudioData, IndexNamesMatchTheTable) {
    EXPECT_EQ(kNaturalProcessed, 19);
    EXPECT_EQ(kKickPlay, 20);
    EXPECT_EQ(kSnareReverb, 31);
    EXPECT_EQ(kHiHatVelocity, 44);
    EXPECT_EQ(kPerc2Out, 75);
    EXPECT_EQ(kMapping, 76);
    EXPECT_EQ(kParamCount, 77);
    EXPECT_EQ(instrumentParam(3, kOffsetVelocity), kHiHatVelocity);
    PluginAudioData data;
    for (int32_t k = 0; k < kInstrumentCount; ++k)
        EXPECT_EQ(data.getName(instrumentParam(k, kOffsetVolume)),
                  std::string(kInstrumentNames[k]) + " Volume");
}

TEST(PluginAudioData, HostValuesQuantise) {
    PluginAudioData data;
    struct Case {
        int32_t index;
        float v;
        int32_t typed;
        const char* display;
    };
    // Int parameters quantise with the 0.99999 width: Kick Out 0..7 at 0.125 gives 0.99999875 and
    // so 0, and Mapping 0..1 at 0.5 gives 0.999995, again 0. Master Volume is a float on 0..100,
    // so 0.5 gives 50, shown with two decimals because it is below 100.
    const Case cases[] = {
        {kKickOut, 1.0f, 7, "7"},
        {kKickOut, 0.125f, 0, "0"},
        {kKickOut, 0.1251f, 1, "1"},
        {kBpm, 0.5f, 170, "170"},
        {kBpm, 1.0f, 320, "320"},
        {kBpm, 0.0f, 20, "20"},
        {kMapping, 0.5f, 0, "0"},
        {kMapping, 0.5000025f, 1, "1"},
        {kPlay, 0.49f, 0, "Passive"},
        {kPlay, 0.5f, 1, "Active"},
        {kRhythm, 1.0f, 35, "35"},
        {kMasterVolume, 0.5f, 50, "50.00"},
        {kSnareVolume, 0.5f, -5000, "-5000"},
    };
    for (const auto& c : cases) {
        // The cases run in order on one object, so each setValue overwrites the previous one for
        // the same index.
        data.setValue(c.index, c.v);
        // The normalised value is stored as the host sent it, not snapped to the quantised step.
        EXPECT_EQ(data.getValue(c.index), c.v) << "saved state reads back unchanged";
        EXPECT_EQ(data.getInt(c.index), c.typed) << c.index << " v=" << c.v;
        EXPECT_EQ(data.getDisplay(c.index), c.display) << c.index << " v=" << c.v;
    }
}

TEST(PluginAudioData, EverySelectHasItsOwnChoiceList) {
    PluginAudioData data;
    auto* play = dynamic_cast<AudioParamSelect*>(data.getParam(kPlay));
    auto* fill = dynamic_cast<AudioParamSelect*>(data.getParam(kFill));
    ASSERT_TRUE(play && fill);
    // Changing Play's second code must leave Fill's at 1; a choice list shared between the two
    // parameters would fail here.
    play->setChoiceCode(1, 42);
    play->setValue(1.0f);
    fill->setValue(1.0f);
    EXPECT_EQ(play->getChoiceCode(), 42u);
    EXPECT_EQ(fill->getChoiceCode(), 1u);
}

TEST(PluginAudioData, UnknownIndicesAnswerHarmlessly) {
    PluginAudioData data;
    // 77 is one past the last index.
    for (int32_t index : {-1, 77, 1000}) {
        data.setValue(index, 1.0f);
        EXPECT_EQ(data.getParam(index), nullptr);
        EXPECT_EQ(data.getValue(index), 0.0f);
        EXPECT_EQ(data.getName(index), "");
        EXPECT_EQ(data.getLabel(index), "");
        EXPECT_EQ(data.getDisplay(index), "");
    }
    // There is only one preset, so index 1 is unknown both for preset names and for setCurrent.
    EXPECT_EQ(data.getPresetName(1), "");
    EXPECT_FALSE(data.setCurrent(1));
    EXPECT_EQ(data.getCurrent(), 0);
}
