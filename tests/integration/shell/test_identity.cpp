// What a host learns about the plug-in before it plays: the effect record,
// names, versions, capabilities, outputs and exported symbols.
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "PluginFixture.h"
#include "platform/DynamicLibrary.h"

using Identity = PluginFixture;

// The record must announce a synth with one program, 77 parameters, no inputs, sixteen outputs,
// both process paths and an editor. Flags are tested one bit at a time, so other bits being set
// does not fail the test.
TEST_F(Identity, EffectRecordDescribesAnInstrumentWithSixteenOutputs) {
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(effect->numParams, 77);
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(effect->numOutputs, 16);
    EXPECT_EQ(effect->uniqueID, 0x31667730);
    EXPECT_EQ(effect->version, 1);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_NE(effect->flags & effFlagsCanReplacing, 0);
    EXPECT_NE(effect->flags & effFlagsCanDoubleReplacing, 0);
    EXPECT_NE(effect->flags & effFlagsIsSynth, 0);
    EXPECT_NE(effect->flags & effFlagsHasEditor, 0);
    // The state travels as parameter values, never as a chunk.
    EXPECT_EQ(effect->flags & effFlagsProgramChunks, 0);
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_NE(effect->processDoubleReplacing, nullptr);
    EXPECT_NE(effect->setParameter, nullptr);
    EXPECT_NE(effect->getParameter, nullptr);
}

// The effect name and the product string are the same text. The vendor version 1240 and the VST
// version 2400 come back as dispatch return values rather than text.
TEST_F(Identity, NamesAndVersions) {
    EXPECT_EQ(host.effectName(), "Brenzo Darvela Drum");
    EXPECT_EQ(host.productString(), "Brenzo Darvela Drum");
    EXPECT_EQ(host.vendorString(), "Brenzo Audio");
    EXPECT_EQ(host.vendorVersion(), 1240);
    EXPECT_EQ(host.vstVersion(), 2400);
    EXPECT_EQ(host.dispatch(effGetPlugCategory), kPlugCategSynth);
}

// Matching is exact: a different case, a trailing space, a shortened name, the empty string and
// other capability names all give -1. A null capability string also gives -1.
TEST_F(Identity, CanDoAnswersExactlyTheFiveEventCapabilities) {
    for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
                            "sendVstEvents", "sendVstMidiEvent"})
        EXPECT_EQ(host.canDo(yes), 1) << yes;
    for (const char* no : {"sendVstMidiEventFlagIsRealtime", "", "ReceiveVstEvents",
                           "receiveVstEvents ", "receiveVstEvent", "offline", "bypass"})
        EXPECT_EQ(host.canDo(no), -1) << '"' << no << '"';
    EXPECT_EQ(host.dispatch(effCanDo, 0, 0, nullptr), -1);
}

// Index n is labelled as the stereo pair n+1 and n+2, so index 15 reads "16-17". The short label
// and arrangement type stay zero.
TEST_F(Identity, OutputPinsAreLabelledStereoPairs) {
    struct Case {
        int index;
        const char* label;
    };
    for (Case c : {Case{0, "KDR Out 1-2"}, Case{1, "KDR Out 2-3"}, Case{15, "KDR Out 16-17"}}) {
        VstPinProperties pin;
        EXPECT_EQ(host.outputProperties(c.index, pin), 1) << c.index;
        EXPECT_STREQ(pin.label, c.label);
        EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(pin.shortLabel[0], 0);
        EXPECT_EQ(pin.arrangementType, 0);
    }
    // Index 16 and above, and negative indices, return 0. For them the label and flags read as
    // zero.
    for (int index : {16, 17, -1, 1000}) {
        VstPinProperties pin;
        EXPECT_EQ(host.outputProperties(index, pin), 0) << index;
        EXPECT_EQ(pin.label[0], 0) << "nothing written for " << index;
        EXPECT_EQ(pin.flags, 0);
    }
    // Input properties are not answered even with a valid record. A null record pointer for output
    // properties gives 0.
    VstPinProperties pin{};
    EXPECT_EQ(host.dispatch(effGetInputProperties, 0, 0, &pin), 0);
    EXPECT_EQ(host.dispatch(effGetOutputProperties, 0, 0, nullptr), 0);
}

// Automation is allowed for indices 0 through 76 and for no other index, so 77 and -1 give 0.
TEST_F(Identity, EveryParameterCanBeAutomatedAndNoOtherIndex) {
    for (int i = 0; i < 77; ++i)
        EXPECT_EQ(host.dispatch(effCanBeAutomated, i), 1) << i;
    EXPECT_EQ(host.dispatch(effCanBeAutomated, 77), 0);
    EXPECT_EQ(host.dispatch(effCanBeAutomated, -1), 0);
}

TEST_F(Identity, OpcodesWithoutAnAnswerGiveZero) {
    // The list mixes named opcodes that have no answer with bare numbers, including a negative
    // one. Each must return 0 while a zeroed buffer is offered.
    const std::int32_t unanswered[] = {effGetTailSize,
                                       effVendorSpecific,
                                       effGetInputProperties,
                                       effSetBypass,
                                       effString2Parameter,
                                       effGetParameterProperties,
                                       effGetNumMidiInputChannels,
                                       effStartProcess,
                                       effGetVu,
                                       effIdentify,
                                       80,
                                       4711,
                                       -3};
    for (std::int32_t opcode : unanswered) {
        char buffer[256] = {};
        EXPECT_EQ(host.dispatch(opcode, 0, 0, buffer), 0) << opcode;
    }
}

namespace {

// The names of the dynamic symbols the file defines, as nm lists them.
std::set<std::string> definedDynamicSymbols(const std::string& path) {
    // Runs nm on the plug-in file, listing only defined dynamic symbols, and keeps the third field
    // of each line. Lines with fewer than three fields are skipped. The path is wrapped in single
    // quotes so spaces in it survive the shell.
    std::set<std::string> names;
    std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    // pclose as the deleter closes the pipe on each return path. If popen fails, the empty set
    // makes the comparison fail instead of crashing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    return names;
}

} // namespace

// Exactly these two names may be defined. The loader must resolve both names to the same address,
// so "main" is the same function as VSTPluginMain.
TEST(Exports, OnlyTheEntryFunctionUnderItsTwoNames) {
    EXPECT_EQ(definedDynamicSymbols(KDR_PLUGIN_PATH),
              (std::set<std::string>{"VSTPluginMain", "main"}));

    bz::platform::DynamicLibrary library;
    ASSERT_TRUE(library.open(KDR_PLUGIN_PATH)) << bz::platform::DynamicLibrary::lastError();
    void* entry = library.symbol("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(library.symbol("main"), entry);
}

// The editor as the host reaches it: announced, sized, and scaled by the
// host's factor ('PreS').
TEST_F(Identity, TheEditorIsAnnouncedAndTakesTheHostsScaleFactor) {
    EXPECT_NE(effect->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    // effEditGetRect stores a pointer to the editor rectangle in rect and returns 1. At the
    // default factor the editor measures 800 by 600.
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 800);
    EXPECT_EQ(rect->bottom - rect->top, 600);

    constexpr std::int32_t kScaleFactor = 0x50726553; // 'PreS'
    // With a factor of 2.0 passed as the float argument, the same query reports 1600 by 1200.
    // Setting 1.0 afterwards brings the width back to 800, so the factor replaces the previous one
    // rather than multiplying it.
    ASSERT_EQ(host.dispatch(effVendorSpecific, kScaleFactor, 0, nullptr, 2.0f), 1);
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 1600);
    EXPECT_EQ(rect->bottom - rect->top, 1200);
    host.dispatch(effVendorSpecific, kScaleFactor, 0, nullptr, 1.0f);
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 800);
}
