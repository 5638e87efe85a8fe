// The one program and the saved state: no chunk, 77 parameter values that
// read back exactly as restored.
#include <vector>

#include "PluginFixture.h"

using Programs = PluginFixture;

// The single program is index 0 and is named Preset 0. A rename request is ignored and the name
// stays Preset 0.
TEST_F(Programs, OneFixedProgramNamedPreset0) {
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    EXPECT_EQ(textOf(effGetProgramName, 0), "Preset 0");

    char name[] = "My Groove";
    host.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(textOf(effGetProgramName, 0), "Preset 0");

    // The indexed lookup answers 1 only for index 0. Other indices give 0, and the returned string
    // stays empty.
    std::string indexed;
    EXPECT_EQ(host.programNameIndexed(0, indexed), 1);
    EXPECT_EQ(indexed, "Preset 0");
    for (int index : {1, 2, -1}) {
        EXPECT_EQ(host.programNameIndexed(index, indexed), 0) << index;
        EXPECT_EQ(indexed, "") << "nothing written for " << index;
    }
    // The category does not matter.
    char text[64] = {};
    // The category goes in the value argument and does not change the answer.
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 0, 7, text), 1);
    EXPECT_STREQ(text, "Preset 0");
}

// No program number, valid or not, changes the current program from 0 or alters any of the 77
// values.
TEST_F(Programs, SelectingAProgramTouchesNoParameter) {
    host.setParameter(6, 0.5f);
    host.setParameter(25, 0.1f);
    const std::vector<float> before = allParameters();
    for (std::intptr_t program : {0, 1, 5, -1, -100}) {
        host.dispatch(effSetProgram, 0, program);
        EXPECT_EQ(host.dispatch(effGetProgram), 0) << program;
        EXPECT_EQ(textOf(effGetProgramName, 0), "Preset 0") << program;
        EXPECT_EQ(allParameters(), before) << program;
    }
}

TEST_F(Programs, NoChunkIsOfferedOrTaken) {
    // data points at itself, so any write through the pointer by effGetChunk would change it. It
    // must still equal &data after the call.
    void* data = &data;
    EXPECT_EQ(host.dispatch(effGetChunk, 0, 0, &data), 0);
    EXPECT_EQ(data, &data) << "no data handed out";
    EXPECT_EQ(host.dispatch(effGetChunk, 1, 0, &data), 0);
    EXPECT_EQ(host.dispatch(effGetChunk, 0, 0, nullptr), 0);

    const std::vector<float> before = allParameters();
    std::vector<char> chunk(512, 0x7f);
    // A 512-byte chunk is refused with 0, and no parameter changes.
    EXPECT_EQ(host.dispatch(effSetChunk, 0, static_cast<std::intptr_t>(chunk.size()), chunk.data()),
              0);
    EXPECT_EQ(host.dispatch(effSetChunk, 1, 0, nullptr), 0);
    EXPECT_EQ(allParameters(), before);
}

TEST_F(Programs, SavedValuesRestoreExactlyIntoAFreshInstance) {
    // Values a host may have saved, none of them on a quantisation step.
    std::vector<float> saved = allParameters();
    ASSERT_EQ(saved.size(), 77u);
    for (int i = 0; i < 77; ++i) {
        // (i*37)%101/101 + 0.0013 spreads values over 0 to 1. For example, i = 3 gives 10/101 +
        // 0.0013, about 0.1003. The largest value is about 0.9914.
        saved[i] = static_cast<float>((i * 37) % 101) / 101.0f + 0.0013f;
        host.setParameter(i, saved[i]);
    }
    EXPECT_EQ(allParameters(), saved);

    bz::host::PluginHost restored;
    ASSERT_TRUE(restored.load(KDR_PLUGIN_PATH));
    restored.start();
    EXPECT_EQ(restored.dispatch(effGetChunk, 0, 0, nullptr), 0);
    for (int i = 0; i < 77; ++i)
        restored.setParameter(i, saved[i]);
    // A second instance given the same values must read each one back bit for bit and show the
    // same display text. Parameters are the only route for restoring state here.
    for (int i = 0; i < 77; ++i) {
        EXPECT_EQ(restored.getParameter(i), saved[i]) << i;
        EXPECT_EQ(restored.parameterDisplay(i), host.parameterDisplay(i)) << i;
    }
}

TEST_F(Programs, BpmRestoredAtOneHalfReadsBackExactly) {
    // Bpm maps 0..1 onto 20..320, so 0.5 gives 20 + 150 = 170.
    host.setParameter(6, 0.5f);
    EXPECT_EQ(host.getParameter(6), 0.5f);
    EXPECT_EQ(host.parameterDisplay(6), "170");
}
