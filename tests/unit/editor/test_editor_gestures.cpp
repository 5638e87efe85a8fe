// What the host sees of the user's gestures and of its own parameter changes:
// restoring a project with the window open, control-click defaults, which
// control answers a click, closing the window mid-gesture, the wheel on the
// lists.
#include "EditorFixture.h"

#include "audio/PluginAudioData.h"
#include "editor/BZDragLabel.h"
#include "editor/BZPlayingMarker.h"
#include "editor/ReportTexts.h"
#include "gui/AnimKnob.h"
#include "gui/OptionMenu.h"
#include "gui/TextLabel.h"
#include "gui/VerticalSwitch.h"
#include "kit/RhythmCatalogue.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace bz::gui;
using Calls = std::vector<HostCall>;

namespace {

struct Gestures : ::testing::Test {
    EditedEffect fx;
    const PluginAudioData defaults;

    static Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // A linked kit follows the rhythm list once it has rested.
    void letTheRhythmListRest() {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fx.editor().idle();
    }
    int instrument() { return fx.effect().getEngine()->getAudioData()->getInt(1); }
};

} // namespace

TEST_F(Gestures, RestoringAllValuesWithTheWindowOpenKeepsTheSavedKit) {
    // A saved project: rhythm 2 ("Chiftetelli", group 2), kit 4, both links on.
    std::vector<float> saved(CommonEditor::kParamCount);
    for (int i = 0; i < CommonEditor::kParamCount; ++i)
        saved[i] = defaults.getValue(i);
    saved[0] = 2 / 35.0f;
    saved[1] = 4 / 5.0f;
    saved[16] = 1.0f;
    saved[17] = 1.0f;
    fx.hostSets(17, 1.0f);
    fx.calls.clear();
    // The host restores every value in index order, as hosts do.
    for (int i = 0; i < CommonEditor::kParamCount; ++i)
        fx.effect().setParameter(i, saved[i]);
    fx.editor().idle();
    letTheRhythmListRest();
    EXPECT_EQ(instrument(), 4);
    EXPECT_TRUE(fx.calls.empty()) << fx.calls.size() << " calls, first " << fx.calls.front();

    // Played-back "Rhythm" automation writes no "Instrument" automation either.
    for (int rhythm : {5, 9, 30}) {
        fx.effect().setParameter(0, rhythm / 35.0f);
        fx.editor().idle();
    }
    letTheRhythmListRest();
    EXPECT_TRUE(fx.calls.empty());
    EXPECT_EQ(instrument(), 4);
}

TEST_F(Gestures, ControlClickSetsEachParametersDefault) {
    int checked = 0;
    for (int tag = 1; tag <= 77; ++tag) {
        Control* control = fx.editor().controlByTag(tag);
        int index = CommonEditor::parameterOfTag(tag);
        if (!control || index < 0 ||
            !(dynamic_cast<AnimKnob*>(control) || dynamic_cast<VerticalSwitch*>(control)))
            continue;
        // Away from the default first, then control-click.
        float away = defaults.getValue(index) < 0.5f ? 1.0f : 0.0f;
        fx.hostSets(index, away);
        fx.calls.clear();
        fx.click(centre(control->hitArea()), kLButton | kControl);
        ASSERT_FALSE(fx.automation().empty()) << "tag " << tag;
        EXPECT_EQ(fx.automation().back(), automate(index, defaults.getValue(index)))
            << "tag " << tag;
        ++checked;
    }
    EXPECT_EQ(checked, 8 * 3 + 6 + 4); // 24 mixer knobs, 6 knobs, 4 lists
}

TEST_F(Gestures, EveryItemAnswersAClickAtTheCentreOfWhatItDraws) {
    // Closed links and a stopped rhythm keep the clicks to one parameter each.
    fx.hostSets(16, 0.0f);
    fx.hostSets(17, 0.0f);
    for (int tag = 1; tag <= 77; ++tag) {
        Control* control = fx.editor().controlByTag(tag);
        int index = CommonEditor::parameterOfTag(tag);
        if (!control || index < 0)
            continue;
        Point at = centre(control->hitArea());
        fx.calls.clear();
        fx.frame().mouseDown(at, kLButton);
        if (auto* menu = dynamic_cast<OptionMenu*>(control)) {
            EXPECT_NE(menu->popup(), nullptr) << "tag " << tag;
            menu->closePopup();
        } else {
            ASSERT_FALSE(fx.calls.empty()) << "tag " << tag << " at " << at.x << ", " << at.y;
            EXPECT_EQ(fx.calls.front(), begin(index)) << "tag " << tag;
        }
        fx.frame().mouseUp(at, kLButton);
        fx.editor().idle();
    }
    // The items a user found answering for their neighbours.
    struct Case {
        Point at;
        int index; // -1: a drag label
        const char* what;
    };
    const Case cases[] = {
        {{159, 45}, -1, "VARIATIONS grip"}, {{162, 474}, 19, "PROC of Natural / Processed"},
        {{703, 272}, 5, "M of INT BPM"},    {{70, 300}, 0, "rhythm list"},
        {{230, 520}, 1, "kit list"},
    };
    for (const Case& c : cases) {
        fx.calls.clear();
        fx.frame().mouseDown(c.at, kLButton);
        if (c.index < 0) {
            EXPECT_TRUE(fx.editor().dragLabel(false)->isDragging()) << c.what;
            EXPECT_TRUE(fx.calls.empty()) << c.what;
        } else {
            ASSERT_FALSE(fx.calls.empty()) << c.what;
            EXPECT_EQ(fx.calls.front(), begin(c.index)) << c.what;
        }
        fx.frame().mouseUp(c.at, kLButton);
    }
}

TEST_F(Gestures, ClosingTheWindowMidGestureEndsTheEdit) {
    Point knob = centre(fx.control(1).hitArea()); // Master Volume
    fx.frame().mouseDown(knob, kLButton);
    fx.frame().mouseMoved({knob.x, knob.y - 10}, kLButton);
    fx.editor().close();
    ASSERT_FALSE(fx.calls.empty());
    EXPECT_EQ(fx.calls.front(), begin(4));
    EXPECT_EQ(fx.calls.back(), end(4));

    // A held momentary button lets go as well.
    fx.editor().openOffScreen();
    fx.calls.clear();
    fx.frame().mouseDown(centre(fx.control(6).hitArea()), kLButton); // Accent
    fx.editor().close();
    EXPECT_EQ(fx.calls, (Calls{begin(9), automate(9, 1.0f), automate(9, 0.0f), end(9)}));
}

TEST_F(Gestures, WheelUpGoesUpTheListsAndTheKitFollowsOnceTheyRest) {
    fx.hostSets(17, 1.0f); // kit follows rhythm
    fx.hostSets(0, 5 / 35.0f);
    auto& rhythm = static_cast<VerticalSwitch&>(fx.control(16));
    Point at = centre(rhythm.hitArea());
    fx.calls.clear();
    fx.frame().wheel(at, 1.0f, 0); // up: the entry above
    fx.editor().idle();
    EXPECT_EQ(rhythm.frameIndex(36), 4);
    fx.frame().wheel(at, -1.0f, 0);
    fx.frame().wheel(at, -1.0f, 0);
    fx.editor().idle();
    EXPECT_EQ(rhythm.frameIndex(36), 6);
    // Three notches, one kit: the kit of rhythm 6 once the list rests.
    for (const HostCall& call : fx.calls)
        EXPECT_NE(call.index, 1) << call;
    letTheRhythmListRest();
    int group = static_cast<int>(fx.automation().back().value * 5.0f + 0.5f);
    EXPECT_EQ(fx.automation().back().index, 1);
    EXPECT_EQ(instrument(), group);
    EXPECT_EQ(std::count(fx.calls.begin(), fx.calls.end(), begin(1)), 1);

    // The kit list reads downward too.
    fx.hostSets(1, 2 / 5.0f);
    fx.frame().wheel(centre(fx.control(18).hitArea()), 1.0f, 0);
    EXPECT_EQ(instrument(), 1);
}

TEST_F(Gestures, KnobsTellInstrumentParameterAndValueWhileTurned) {
    Control& reverb = fx.control(21 + 7 * 1 + 4); // Snare Reverb
    EXPECT_EQ(reverb.tooltip(), "Snare Reverb: 75 %");
    fx.frame().setTooltipsEnabled(true, 1000);
    Point at = centre(reverb.hitArea());
    fx.frame().mouseDown(at, kLButton);
    fx.frame().mouseMoved({at.x, at.y - 40}, kLButton);
    EXPECT_TRUE(fx.frame().isTooltipShown()); // at once, not after the delay
    EXPECT_EQ(fx.frame().tooltipText(),
              "Snare Reverb: " + fx.effect().getEngine()->getAudioData()->getDisplay(31) + " %");
    EXPECT_NE(fx.frame().tooltipText(), "Snare Reverb: 75 %");
    fx.frame().mouseUp({at.x, at.y - 40}, kLButton);
    // The host's changes show too.
    fx.hostSets(4, 0.5f);
    EXPECT_EQ(fx.control(1).tooltip(), "Master Volume: -6.0 dB");
}

TEST(EditorStatus, TempoSourcePositionAndAPendingPattern) {
    // Rhythm 1 with three variations, next to the shared folder's rhythm 0
    // (the data folder is read once per process).
    {
        bz::test::TestDataFolder scratch;
        bz::test::TestRhythm rhythm = bz::test::standardTestRhythm();
        rhythm.patterns.insert(rhythm.patterns.begin(), 2, rhythm.patterns.front());
        scratch.addRhythm(rhythm);
        scratch.write();
        std::filesystem::copy_file(scratch.folder() + "/data/100.mid",
                                   bz::test::sharedTestDataFolder().folder() + "/data/101.mid",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EditedEffect fx;
    fx.hostSets(0, 1 / 35.0f);
    ASSERT_EQ(fx.effect().getEngine()->getRhythms().at(1).variations.patterns.size(), 3u);

    fx.hostSets(16, 0.0f);        // variations alone
    fx.hostSets(5, 1.0f);         // internal tempo
    fx.hostSets(6, 100 / 300.0f); // 120 bpm
    fx.hostSets(2, 0.0f);         // the first variation
    auto labelText = [&](Point where) {
        for (auto& view : fx.frame().children())
            if (auto* label = dynamic_cast<TextLabel*>(view.get()))
                if (label->rect().left == where.x && label->rect().top == where.y)
                    return label->text();
        return std::string("?");
    };
    auto marker = [&](int left) {
        for (auto& view : fx.frame().children())
            if (auto* m = dynamic_cast<BZPlayingMarker*>(view.get()))
                if (m->rect().left == left)
                    return m->playing();
        return -2;
    };
    EXPECT_EQ(labelText({355, 447}), "120 BPM INT");
    fx.hostSets(5, 0.0f);
    fx.editor().onEvent(3, 0, 97.5);
    fx.editor().idle();
    EXPECT_EQ(labelText({355, 447}), "97.5 BPM HOST");
    fx.hostSets(5, 1.0f);

    // Playing: the bar and beat; the variation chosen mid-bar waits for the
    // bar end, and until then the one that plays is framed apart from it.
    fx.hostSets(7, 1.0f);
    for (int i = 0; i < 10; ++i)
        fx.processBlock();
    fx.editor().idle();
    EXPECT_EQ(labelText({469, 447}), "4/4  1.1");
    EXPECT_EQ(marker(133), 0);
    fx.hostSets(2, 2 / 23.0f);
    for (int i = 0; i < 10; ++i)
        fx.processBlock();
    fx.editor().idle();
    EXPECT_EQ(static_cast<VerticalSwitch&>(fx.control(7)).frameIndex(24), 2);
    EXPECT_EQ(marker(133), 0);
    EXPECT_EQ(marker(213), -1); // no fill plays
    // 44.1 kHz, 120 bpm: a 4/4 bar is 88200 frames.
    for (int i = 0; i < 88200 / 64 + 2; ++i)
        fx.processBlock();
    fx.editor().idle();
    EXPECT_EQ(marker(133), 2);
    EXPECT_EQ(labelText({469, 447}), "4/4  2.1");

    // Stopped: no frame, the plain time signature.
    fx.hostSets(7, 0.0f);
    fx.processBlock();
    fx.editor().idle();
    EXPECT_EQ(marker(133), -1);
    EXPECT_EQ(labelText({469, 447}), "4/4");
}

TEST(LoadingText, KeysDoneAndMegabytes) {
    EXPECT_EQ(loadingText(0, 200, 0), "0/200 0 MB");
    EXPECT_EQ(loadingText(117, 200, 40 * 1048576 + 600000), "117/200 41 MB");
}

TEST(EditorScale, TheHostsScaleFactorDoublesTheWindow) {
    EditedEffect fx;
    fx.editor().setHostScale(2.0f);
    fx.editor().close();
    bz::gui::Rect* rect = nullptr;
    ASSERT_TRUE(fx.editor().getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 1600);
    EXPECT_EQ(rect->bottom - rect->top, 1200);
    EXPECT_EQ(fx.editor().getScale(), 2);
    fx.editor().setHostScale(1.0f);
    ASSERT_TRUE(fx.editor().getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 800);
}

TEST(EditorPictures, OneSetServesEveryOpenEditor) {
    EditedEffect a, b;
    ASSERT_NE(a.frame().background(), nullptr);
    EXPECT_EQ(a.frame().background().get(), b.frame().background().get());
}
