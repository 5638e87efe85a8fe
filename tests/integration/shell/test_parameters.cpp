// Parameters as the host sees them through the interface: names, labels,
// defaults, display texts, quantisation, and indices outside the set.
#include <string>
#include <vector>

#include "PluginFixture.h"

using Parameters = PluginFixture;

// Checks name, label, value and display text for a sample of indices straight after construction.
// The display follows the value: Sub Rhythm at 14/23 shows 14, Bpm at one third shows 120, and
// switches show Active or Passive.
TEST_F(Parameters, DefaultsAndTextsAfterConstruction) {
    struct Case {
        int index;
        const char* name;
        const char* label;
        float value;
        const char* display;
    };
    const Case cases[] = {
        {0, "Rhythm", "Variation", 0.0f, "0"},
        {2, "Sub Rhythm", "Variation", 14.0f / 23.0f, "14"},
        {4, "Master Volume", "db", 1.0f, "100.0"},
        {5, "Internal Bpm", "", 0.0f, "Passive"},
        {6, "Bpm", "Bpm", 1.0f / 3.0f, "120"},
        {7, "Play", "", 0.0f, "Passive"},
        {13, "Limiter On/Off", "", 1.0f, "Active"},
        {16, "LinkVarFill", "", 1.0f, "Active"},
        {17, "LinkRhythmInst", "", 1.0f, "Active"},
        {19, "Natural / Processed", "", 1.0f, "Active"},
        {25, "Kick Volume", "db", 0.75f, "-2500"},
        {31, "Snare Reverb", "Percent", 0.75f, "75"},
        {44, "HiHat Velocity", "Velocity", 1.0f, "127"},
        {45, "HiHat Reverb", "Percent", 0.47f, "47"},
        {75, "Perc2 Out", "", 0.0f, "0"},
        {76, "Mapping", "Mapping", 0.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textOf(effGetParamName, c.index), c.name);
        EXPECT_EQ(textOf(effGetParamLabel, c.index), c.label);
        EXPECT_FLOAT_EQ(host.getParameter(c.index), c.value);
        EXPECT_EQ(textOf(effGetParamDisplay, c.index), c.display);
    }
    // 14/23 is about 0.6086956; this pins the default to within 1e-7 as well as to the float
    // ratio.
    EXPECT_NEAR(host.getParameter(2), 0.6086956f, 1e-7f);
}

// Values read back exactly as set even when the display snaps to a step. Index 26 at 0.125 shows 0
// but at 0.1251 shows 1. Switch 13 turns Active at exactly 0.5. Bpm runs from 20 at 0 to 320 at 1,
// so one third gives 20 + 300/3 = 120.
TEST_F(Parameters, QuantisationThroughTheHost) {
    struct Case {
        int index;
        float value;
        const char* display;
    };
    const Case cases[] = {
        {26, 1.0f, "7"},          {26, 0.125f, "0"},    {26, 0.1251f, "1"},
        {13, 0.4999f, "Passive"}, {13, 0.5f, "Active"}, {6, 1.0f, "320"},
        {6, 0.0f, "20"},          {25, 0.5f, "-5000"},  {4, 0.5f, "50.00"},
    };
    for (const Case& c : cases) {
        host.setParameter(c.index, c.value);
        EXPECT_EQ(host.getParameter(c.index), c.value) << c.index << " " << c.value;
        EXPECT_EQ(textOf(effGetParamDisplay, c.index), c.display) << c.index << " " << c.value;
    }
}

// Out-of-range indices, including very large and very negative ones, must read 0 and give empty
// texts. They must also leave all 77 stored values unchanged. Because textOf fills its buffer with
// 'x', an empty result means the plug-in wrote a terminator rather than leaving the buffer alone.
TEST_F(Parameters, UnknownIndicesAnswerNothingAndChangeNothing) {
    const std::vector<float> before = allParameters();
    for (int index : {77, 78, -1, 1 << 20, -(1 << 30)}) {
        SCOPED_TRACE(index);
        host.setParameter(index, 0.9f);
        EXPECT_EQ(host.getParameter(index), 0.0f);
        EXPECT_EQ(textOf(effGetParamName, index), "");
        EXPECT_EQ(textOf(effGetParamLabel, index), "");
        EXPECT_EQ(textOf(effGetParamDisplay, index), "");
    }
    // A null text buffer passed to each text opcode must return 0.
    EXPECT_EQ(allParameters(), before);
    // No text buffer at all.
    for (std::int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay,
                                effGetProgramName, effGetEffectName, effGetVendorString})
        EXPECT_EQ(host.dispatch(opcode, 0, 0, nullptr), 0) << opcode;
}
