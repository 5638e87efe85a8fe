/*
 * Unit tests pin down how the three parameter classes turn a host's normalised value into a typed
 * value and display text, and how AudioData keeps presets of shared parameters. Each case builds a
 * parameter, calls setValue and reads back getValue, getInt, getFloat and getDisplay, so the
 * stored value, the quantised value and the formatted text are checked together. Select parameters
 * also get their choice list edited, and clones are compared field by field. AudioData is probed
 * with out-of-range indices, which must answer with zero, empty text or null. A last test reads a
 * parameter while another thread writes it.
 */
#include "audio/AudioData.h"
#include "audio/AudioParamFloat.h"
#include "audio/AudioParamInt.h"
#include "audio/AudioParamSelect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace bz::audio;

namespace {
// NaN and the infinities feed the clamping cases; the NaN cases skip the stored-value check
// because NaN never compares equal.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Two-entry choice list shared by the select tests: "Passive" has code 0 and typed value 0,
// "Active" has code 1 and typed value 1.
const AudioChoices kOnOff = {{"Passive", 0}, {"Active", 1}};
} // namespace

TEST(AudioParamInt, NormalisedValueToTypedValue) {
    struct Case {
        int32_t minimum, maximum;
        float v;
        int32_t expected;
    };
    // The typed value is minimum + v × (maximum + 0.99999 − minimum), truncated and then held to
    // the range. For 20..320 at 0.5: 300.99999 × 0.5 + 20 = 170.5, giving 170. For 0..7 at 0.125:
    // 7.99999 × 0.125 = 0.99999875, giving 0, while 0.1251 gives 1.0008 and so 1.
    const Case cases[] = {
        {20, 320, 0.0f, 20},
        {20, 320, 1.0f, 320},
        {20, 320, 0.5f, 170},
        // The 0.99999 width: 0.5 x 1.99999 stays below 1.
        {0, 1, 0.5f, 0},
        {0, 1, 0.5000025f, 1},
        {0, 1, 0.4999f, 0},
        {0, 1, 1.0f, 1},
        {0, 7, 1.0f, 7},
        {0, 7, 0.125f, 0},
        {0, 7, 0.1251f, 1},
        {0, 23, 14.0f / 23.0f, 14},
        // Out of range and non-finite input is held to the range.
        {0, 7, 2.0f, 7},
        {0, 7, -0.5f, 0},
        {0, 7, 1e30f, 7},
        {0, 7, -1e30f, 0},
        {0, 7, kInf, 7},
        {0, 7, -kInf, 0},
        {0, 7, kNaN, 0},
        {-5, 5, 0.0f, -5},
        {-5, 5, 1.0f, 5},
        {-5, 5, 0.49f, -0},
    };
    for (const auto& c : cases) {
        // The default is the minimum, so each case starts from normalised 0 and only setValue
        // decides the result.
        AudioParamInt param("P", "", c.minimum, c.maximum, c.minimum, false);
        param.setValue(c.v);
        EXPECT_EQ(param.getInt(), c.expected) << c.minimum << ".." << c.maximum << " v=" << c.v;
        EXPECT_EQ(param.getDisplay(), std::to_string(c.expected));
        if (!std::isnan(c.v)) {
            EXPECT_EQ(param.getValue(), c.v) << "value is stored as given";
        }
    }
}

TEST(AudioParamInt, DefaultComesBackAndPlainIsUnrounded) {
    AudioParamInt bpm("Bpm", "Bpm", 20, 320, 120, false);
    // The default is normalised without the 0.99999 width: (120 − 20) / (320 − 20) = 1/3, so
    // restoring that saved value reproduces 120.
    EXPECT_EQ(bpm.getValue(), 1.0f / 3.0f);
    EXPECT_EQ(bpm.getInt(), 120);
    EXPECT_EQ(bpm.getDisplay(), "120");
    bpm.setValue(0.5f);
    // getFloat returns the unrounded plain value, 170.499995 here; only getInt and getDisplay
    // truncate it.
    EXPECT_EQ(bpm.getFloat(), (320.0f + 0.99999f - 20.0f) * 0.5f + 20.0f);
    EXPECT_GT(bpm.getFloat(), 170.4f);
    EXPECT_EQ(bpm.getInt(), 170);

    // With showSign on, a non-negative value gets a leading plus, zero included.
    EXPECT_EQ(AudioParamInt("P", "", 0, 10, 0, true).getDisplay(), "+0");
    AudioParamInt signedParam("P", "", -10, 10, -10, true);
    EXPECT_EQ(signedParam.getDisplay(), "-10");
    signedParam.setValue(0.35f); // -2.65 truncates toward zero
    EXPECT_EQ(signedParam.getDisplay(), "-2");
    // An empty range cannot be normalised: it stays at 0 instead of NaN.
    AudioParamInt single("P", "", 4, 4, 4, false);
    EXPECT_EQ(single.getValue(), 0.0f);
    // getInt still reports the single allowed value.
    EXPECT_EQ(single.getInt(), 4);
}

TEST(AudioParamFloat, ScalesLinearlyAndRoundsHalfUp) {
    // The default −2500 in −10000..0 normalises to 7500 / 10000 = 0.75; a four-digit value is
    // displayed with no decimals.
    AudioParamFloat volume("Kick Volume", "db", -10000.0f, 0.0f, -2500.0f, false);
    EXPECT_EQ(volume.getValue(), 0.75f);
    EXPECT_EQ(volume.getFloat(), -2500.0f);
    EXPECT_EQ(volume.getDisplay(), "-2500");
    volume.setValue(0.5f);
    EXPECT_EQ(volume.getFloat(), -5000.0f);
    volume.setValue(1.5f); // not clamped
    EXPECT_EQ(volume.getFloat(), 5000.0f);

    struct Case {
        float minimum, maximum, v;
        int32_t expected;
    };
    // getInt rounds half toward positive infinity: 0.25 × 10 = 2.5 gives 3, and −10 + 0.75 × 10 =
    // −2.5 gives −2. The plain values 2.4 and −2.6 go to 2 and −3.
    const Case cases[] = {
        {0, 10, 0.25f, 3}, {0, 10, 0.24f, 2}, {-10, 0, 0.75f, -2}, {-10, 0, 0.74f, -3}};
    for (const auto& c : cases) {
        AudioParamFloat param("P", "", c.minimum, c.maximum, c.minimum, false);
        param.setValue(c.v);
        EXPECT_EQ(param.getInt(), c.expected) << c.minimum << ".." << c.maximum << " v=" << c.v;
    }
    // The conversion to int32 is guarded: NaN becomes 0, and a plain value of 1e30 saturates at
    // the int32 maximum.
    AudioParamFloat huge("P", "", 0, 1, 0, false);
    huge.setValue(kNaN);
    EXPECT_EQ(huge.getInt(), 0);
    huge.setValue(1e30f);
    EXPECT_EQ(huge.getInt(), std::numeric_limits<int32_t>::max());
    // As with the int class, an empty range keeps normalised 0.
    EXPECT_EQ(AudioParamFloat("P", "", 3, 3, 3, false).getValue(), 0.0f);
}

TEST(AudioParam, DisplayDecimalsFollowTheMagnitude) {
    struct Case {
        float plain;
        bool showSign;
        const char* expected;
    };
    // In these cases the decimals follow the plain value's magnitude: three below 10, two below
    // 100, one below 1000, none at 1000 and 2500, and six at a million in either sign. showSign
    // only adds a plus to non-negative values.
    const Case cases[] = {
        {100.0f, false, "100.0"},
        {-2500.0f, false, "-2500"},
        {0.5f, false, "0.500"},
        {12.25f, false, "12.25"},
        {9.5f, false, "9.500"},
        {99.5f, false, "99.50"},
        {999.5f, false, "999.5"},
        {1000.0f, false, "1000"},
        {-0.25f, false, "-0.250"},
        {1000000.0f, false, "1000000.000000"},
        {-2e6f, false, "-2000000.000000"},
        {0.0f, true, "+0.000"},
        {3.0f, true, "+3.000"},
        {-3.0f, true, "-3.000"},
        {150.0f, true, "+150.0"},
    };
    for (const auto& c : cases) {
        // The base class takes setValue as the plain value itself, so getFloat returns it
        // unchanged and only the formatting is under test.
        AudioParam param("P", "", 0.0f, c.showSign);
        param.setValue(c.plain);
        EXPECT_EQ(param.getDisplay(), c.expected) << c.plain;
        EXPECT_EQ(param.getFloat(), c.plain);
    }
}

TEST(AudioParamSelect, EqualSharesPerChoice) {
    struct Case {
        float v;
        int32_t expected;
    };
    // Each choice owns an equal share of 0..1: with two choices, values below 0.5 select the first
    // and 0.5 upward the second. Values outside 0..1 and non-finite ones are held to the first or
    // last choice.
    const Case cases[] = {{0.0f, 0},  {0.4999f, 0}, {0.5f, 1}, {1.0f, 1},
                          {-0.2f, 0}, {5.0f, 1},    {kNaN, 0}, {-kInf, 0}};
    for (const auto& c : cases) {
        AudioParamSelect param("Play", "", kOnOff, 0);
        param.setValue(c.v);
        EXPECT_EQ(param.getInt(), c.expected) << c.v;
        EXPECT_EQ(param.getFloat(), static_cast<float>(c.expected));
        EXPECT_EQ(param.getDisplay(), c.expected ? "Active" : "Passive");
        EXPECT_EQ(param.getChoiceCode(), static_cast<uint32_t>(c.expected));
        if (!std::isnan(c.v)) {
            EXPECT_EQ(param.getValue(), c.v);
        }
    }

    // Each of the three choices gets a third: 0.34 × 3 = 1.02 falls in the second share, so the
    // display is "b" and the code 20.
    AudioParamSelect three("P", "", {{"a", 10}, {"b", 20}, {"c", 30}}, 2);
    EXPECT_EQ(three.getValue(), 0.0f) << "construction does not normalise the selection";
    EXPECT_EQ(three.getDisplay(), "c");
    three.setValue(0.34f);
    EXPECT_EQ(three.getDisplay(), "b");
    EXPECT_EQ(three.getChoiceCode(), 20u);
}

TEST(AudioParamSelect, ChoiceListChangesNeverReadOutsideIt) {
    AudioParamSelect param("P", "", kOnOff, 0);
    param.setValue(1.0f);
    // setChoiceCode only writes inside the list; indices 2 and −1 leave it unchanged, so the
    // selected second entry keeps code 77.
    param.setChoiceCode(1, 77);
    param.setChoiceCode(2, 99); // past the end: ignored
    param.setChoiceCode(-1, 99);
    EXPECT_EQ(param.getChoiceCode(), 77u);
    ASSERT_EQ(param.getChoices().size(), 2u);

    // Shrinking the list leaves selection index 1 past its end, which reads as empty text and code
    // 0 until setValue picks again; with one choice, 1.0 picks index 0.
    param.setChoices({{"only", 5}});
    EXPECT_EQ(param.getInt(), 1) << "the selection is left alone";
    EXPECT_EQ(param.getDisplay(), "");
    EXPECT_EQ(param.getChoiceCode(), 0u);
    param.setValue(1.0f);
    EXPECT_EQ(param.getDisplay(), "only");

    // With no choices at all the display stays empty, and setValue yields typed −1 without reading
    // the list.
    AudioParamSelect empty("P", "", {}, 3);
    EXPECT_EQ(empty.getDisplay(), "");
    empty.setValue(0.5f);
    EXPECT_EQ(empty.getInt(), -1);
    EXPECT_EQ(empty.getDisplay(), "");
    EXPECT_EQ(empty.getChoiceCode(), 0u);
}

TEST(AudioParam, CloneCopiesClassAndState) {
    AudioParamInt intParam("Bpm", "Bpm", 20, 320, 120, true);
    // 300.99999 × 0.9 + 20 = 290.9, so the original holds 290; this is checked again after the
    // clone is moved to 0.
    intParam.setValue(0.9f);
    AudioParamFloat floatParam("Vol", "db", -10, 10, 0, true);
    floatParam.setValue(0.3f);
    AudioParamSelect selectParam("Sw", "lbl", {{"x", 1}, {"y", 2}, {"z", 3}}, 0);
    selectParam.setValue(0.7f);
    const AudioParam* originals[] = {&intParam, &floatParam, &selectParam};
    for (const AudioParam* original : originals) {
        // clone keeps the dynamic type, which typeid on the dereferenced pointers compares.
        std::unique_ptr<AudioParam> copy = original->clone();
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_EQ(copy->getName(), original->getName());
        EXPECT_EQ(copy->getLabel(), original->getLabel());
        EXPECT_EQ(copy->getShowSign(), original->getShowSign());
        EXPECT_EQ(copy->getValue(), original->getValue());
        EXPECT_EQ(copy->getFloat(), original->getFloat());
        EXPECT_EQ(copy->getInt(), original->getInt());
        EXPECT_EQ(copy->getDisplay(), original->getDisplay());
    }
    // release hands the raw pointer to an owner of the derived type so its range getters can be
    // called; the unique_ptr below frees it.
    auto* copied = dynamic_cast<AudioParamInt*>(intParam.clone().release());
    ASSERT_NE(copied, nullptr);
    std::unique_ptr<AudioParamInt> owned(copied);
    EXPECT_EQ(owned->getMinimum(), 20);
    EXPECT_EQ(owned->getMaximum(), 320);
    owned->setValue(0.0f);
    EXPECT_EQ(intParam.getInt(), 290) << "the clone is independent";
}

TEST(AudioData, PresetsShareOneObjectPerIndex) {
    // One preset with 77 empty slots: every getParam returns an empty handle until setParam fills
    // it.
    AudioData one(1, 77);
    ASSERT_EQ(one.getPresetCount(), 1);
    EXPECT_EQ(one.getPresetName(0), "Preset 0");
    EXPECT_EQ(one.getCurrent(), 0);
    ASSERT_EQ(one.getCurrentPreset()->getParamCount(), 77);
    for (int32_t i = 0; i < 77; ++i)
        EXPECT_FALSE(one.getCurrentPreset()->getParam(i)) << i;

    AudioData three(3, 2);
    EXPECT_EQ(three.getPresetName(2), "Preset 2");
    // setParam puts one object into every preset at that index. Switching to preset 2 therefore
    // yields the same pointer, and each of the three presets holds a handle to it.
    EXPECT_TRUE(three.setParam(1, std::make_unique<AudioParamInt>("I", "", 0, 9, 4, false)));
    AudioParam* first = three.getParam(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(three.setCurrent(2));
    EXPECT_EQ(three.getParam(1), first);
    EXPECT_EQ(three.getPresets()[0]->getParam(1).use_count(), 3) << "one handle per preset";
}

TEST(AudioData, UnknownIndicesAnswerHarmlessly) {
    AudioData data(1, 3);
    data.setParam(0, std::make_unique<AudioParamInt>("Bpm", "Bpm", 20, 320, 120, false));
    EXPECT_FALSE(data.setParam(3, std::make_unique<AudioParamInt>("X", "", 0, 1, 0, false)));
    EXPECT_FALSE(data.setParam(-1, std::make_unique<AudioParamInt>("X", "", 0, 1, 0, false)));
    EXPECT_FALSE(data.setParam(1, nullptr));
    // Negative indices, one past the end, far past it and both int32 limits must all miss;
    // setValue on them does nothing, and every getter answers zero or empty text.
    for (int32_t index : {-1, 1, 2, 3, 77, std::numeric_limits<int32_t>::max(),
                          std::numeric_limits<int32_t>::min()}) {
        data.setValue(index, 1.0f);
        EXPECT_EQ(data.getParam(index), nullptr) << index;
        EXPECT_EQ(data.getValue(index), 0.0f);
        EXPECT_EQ(data.getInt(index), 0);
        EXPECT_EQ(data.getFloat(index), 0.0f);
        EXPECT_EQ(data.getName(index), "");
        EXPECT_EQ(data.getLabel(index), "");
        EXPECT_EQ(data.getDisplay(index), "");
        EXPECT_EQ(data.getPresetName(index), "");
    }
    // setCurrent rejects indices outside the preset count and keeps preset 0.
    EXPECT_FALSE(data.setCurrent(1));
    EXPECT_FALSE(data.setCurrent(-1));
    EXPECT_EQ(data.getCurrent(), 0);
    EXPECT_EQ(data.getDisplay(0), "120");

    // With zero presets there is no current preset, so even index 0 gives null.
    AudioData none(0, 5);
    EXPECT_EQ(none.getParam(0), nullptr);
    EXPECT_FALSE(none.getCurrentPreset());
}

// Meaningful under ThreadSanitizer; elsewhere it checks that a reader never
// sees a typed value outside the range while another thread writes.
TEST(AudioParamInt, ConcurrentWriterAndReader) {
    // The writer cycles through i % 9 / 8, which runs 0, 0.125, …, 1.0 inclusive, so every typed
    // value 0..7 is written.
    AudioParamInt param("Out", "", 0, 7, 0, false);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            param.setValue(static_cast<float>(i % 9) / 8.0f);
        done = true;
    });
    // The reader loops until the writer sets the atomic flag. Every read must stay inside 0..7 and
    // 0..1, which a torn or half-updated value could break.
    while (!done) {
        const int32_t typed = param.getInt();
        ASSERT_GE(typed, 0);
        ASSERT_LE(typed, 7);
        const float v = param.getValue();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    writer.join();
}
