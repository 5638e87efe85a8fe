// Setting the plug-in's parameters by name and by displayed value, through
// the interface only.
#include <gtest/gtest.h>

#include "ParameterTable.h"
#include "RenderOptions.h"
#include "host/PluginHost.h"

namespace {

// Each test gets a freshly loaded plug-in started at 44100 Hz with 512-sample blocks. The table is
// built only after start, from the running host.
class ParameterTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        host.start(44100.0f, 512);
        table = std::make_unique<bz::render::ParameterTable>(host);
    }

    bz::host::PluginHost host;
    // Declared after host, so it is destroyed before the host it was built from.
    std::unique_ptr<bz::render::ParameterTable> table;
};

// The shown text is the plug-in's own display string, so the cases pin its formatting. Master
// Volume shows "50.00", "0.000" and "100.0", and choice parameters show the word that was typed.
TEST_F(ParameterTableTest, TypedValuesShowAsGiven) {
    struct Case {
        const char* name;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"Kick Out", "3", "3"},
        {"Kick Out", "0", "0"},
        {"Perc2 Out", "7", "7"},
        {"Bpm", "20", "20"},
        {"Bpm", "320", "320"},
        {"Bpm", "137", "137"},
        {"Sub Rhythm", "0", "0"},
        {"Rhythm", "35", "35"},
        {"Master Volume", "50", "50.00"},
        {"Master Volume", "0", "0.000"},
        {"Master Volume", "100", "100.0"},
        {"Master Volume", "12.34", "12.34"},
        {"Kick Volume", "-1200", "-1200"},
        {"Kick Volume", "-10000", "-10000"},
        {"Kick Volume", "0", "0.000"},
        {"Limiter On/Off", "Passive", "Passive"},
        {"Internal Bpm", "Active", "Active"},
        {"Mapping", "1", "1"},
    };
    // The cases share one host and run in order, so each set must replace the value left by the
    // one before, as "Kick Out" 3 then 0 checks.
    for (const Case& c : cases) {
        const int index = table->indexOf(c.name);
        table->setTyped(index, c.value);
        EXPECT_EQ(host.parameterDisplay(index), c.shown) << c.name << " = " << c.value;
    }
}

TEST_F(ParameterTableTest, TypedValuesAreTheLinearNormalisedValues) {
    // Some parameters are read as normalised values ("Humanize" scales the
    // timing spread): 0 percent must be exactly 0, not inside the share of 0.
    struct Case {
        const char* name;
        const char* value;
        float normalised;
    };
    const Case cases[] = {{"Humanize", "0", 0.0f},         {"Humanize", "100", 1.0f},
                          {"Humanize", "25", 0.25f},       {"Bpm", "170", 0.5f},
                          {"Kick Volume", "-2500", 0.75f}, {"Master Volume", "50", 0.5f}};
    // The mapping is linear over each range. Bpm 170 gives (170 - 20) / 300 = 0.5, Kick Volume
    // -2500 gives (-2500 + 10000) / 10000 = 0.75, and Humanize 25 of 100 gives 0.25.
    for (const Case& c : cases) {
        const int index = table->indexOf(c.name);
        table->setTyped(index, c.value);
        EXPECT_FLOAT_EQ(host.getParameter(index), c.normalised) << c.name << " = " << c.value;
    }
}

// These are refused: Bpm outside 20..320, output indices beyond those accepted above, a choice not
// spelled exactly (case counts), Master Volume above 100, and words or fractions for whole-number
// parameters.
TEST_F(ParameterTableTest, RefusalsLeaveTheValueAsItWas) {
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"Bpm", "19"},      {"Bpm", "321"},     {"Kick Out", "8"},          {"Kick Out", "-1"},
        {"Play", "Maybe"},  {"Play", "active"}, {"Master Volume", "100.5"}, {"Kick Out", "three"},
        {"Kick Out", "2.5"}};
    for (const Case& c : cases) {
        const int index = table->indexOf(c.name);
        const float before = host.getParameter(index);
        EXPECT_THROW(table->setTyped(index, c.value), bz::render::RenderError)
            << c.name << " = " << c.value;
        // Compared exactly, so a refusal may not even nudge the stored value.
        EXPECT_EQ(host.getParameter(index), before) << c.name << " = " << c.value;
    }
}

TEST_F(ParameterTableTest, NamesAreExact) {
    // Lookup is exact: a difference in case and a bare prefix both throw.
    EXPECT_EQ(table->indexOf("Natural / Processed"), 19);
    EXPECT_EQ(table->indexOf("HiHat Velocity"), 44);
    EXPECT_THROW(table->indexOf("hihat velocity"), bz::render::RenderError);
    EXPECT_THROW(table->indexOf("HiHat"), bz::render::RenderError);
}

TEST_F(ParameterTableTest, NormalisedValuesGoThroughUnchanged) {
    const int index = table->indexOf("Kick Out");
    // The value is stored as given and not snapped to a step, while the display still reads "1"
    // for a value just above one eighth.
    table->setNormalised(index, "0.1251");
    EXPECT_FLOAT_EQ(host.getParameter(index), 0.1251f);
    EXPECT_EQ(host.parameterDisplay(index), "1");
    // Values above 1, below 0 and NaN are all refused.
    EXPECT_THROW(table->setNormalised(index, "1.01"), bz::render::RenderError);
    EXPECT_THROW(table->setNormalised(index, "-0.1"), bz::render::RenderError);
    EXPECT_THROW(table->setNormalised(index, "nan"), bz::render::RenderError);
}

} // namespace
