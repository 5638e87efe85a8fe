// The editor drawn off screen, its controls and their places, and what the
// user's gestures send to the host.
#include "EditorFixture.h"

#include "audio/PluginAudioData.h"
#include "editor/BZDragLabel.h"
#include "editor/EditorCatalogue.h"
#include "engine/PluginProcess.h"
#include "gui/OptionMenu.h"
#include "gui/PopupList.h"
#include "gui/Surface.h"
#include "gui/VerticalSwitch.h"
#include "gui/VuMeter.h"

using namespace bz::gui;
using Calls = std::vector<HostCall>;

namespace {

// Each test gets its own editor and host, and the calls start empty.
struct Editor : ::testing::Test {
    EditedEffect fx;

    // Clicks the vertical switch `tag` at track position `position`.
    void choose(int tag, int position, int trackOffset, double pixelsPerPosition) {
        const Control& sw = fx.control(tag);
        // The x is 20 pixels inside the hit area. The y lands one pixel into the chosen position:
        // for the kit switch (offset 14, 25 pixels each), position 4 gives top + 14 +
        // static_cast<int>(101.0), which is top + 115.
        int y = sw.rect().top + trackOffset + static_cast<int>(pixelsPerPosition * position + 1);
        fx.click({sw.hitArea().left + 20, y});
    }
    int shownFrame(int tag) {
        // The switch's frameIndex is asked with its own position count, so this reads the frame it
        // draws for its value; the tests compare it with the integer the host set.
        auto& sw = static_cast<VerticalSwitch&>(fx.control(tag));
        return sw.frameIndex(sw.positions());
    }
};

} // namespace

TEST_F(Editor, WindowIs800By600AndDrawsOffScreen) {
    Rect* rect = nullptr;
    // getRect hands back a pointer to the editor's rectangle; the call must succeed before that
    // pointer is read.
    ASSERT_TRUE(fx.editor().getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 800);
    EXPECT_EQ(rect->bottom - rect->top, 600);

    // Values over 35 step parameter 0 through integers, as the next test shows: 5 / 35.0f shows
    // frame 5.
    fx.hostSets(0, 15 / 35.0f);
    Surface target(800, 600);
    fx.frame().render(target);
    // The image is written beside the build for inspection, and a failed write fails the test.
    EXPECT_TRUE(target.writePng(KDR_BINARY_DIR "/editor_offscreen.png"));
    // Opaque opposite corners show the drawing covered the whole 800 by 600 surface.
    EXPECT_EQ(target.pixel(0, 0).alpha, 255);
    EXPECT_EQ(target.pixel(799, 599).alpha, 255);
}

TEST_F(Editor, ControlsSitAtTheirPlacesWithTheirTooltips) {
    struct Case {
        int tag;
        Rect rect;
        const char* tooltip;
    };
    // Tags from 21 are written as 21 + 7 * row + column. For example, Tom Out is 21 + 14 + 6 = 41,
    // whose rect top is 57 + 84 - 19 = 122. Tag 20 uses left, top, right, bottom instead of a
    // size, which makes it 90 by 30.
    const Case cases[] = {
        {1, Rect::fromSize(699, 33, 100, 100), "Master Volume: 0.0 dB"},
        {2, Rect::fromSize(650, 222, 66, 61), "Internal Bpm On/Off"},
        {6, Rect::fromSize(663, 316, 115, 48), "Accent"},
        {7, Rect::fromSize(133, 55, 50, 326), "Variations"},
        {14, Rect::fromSize(435, 482, 16, 17), "Limiter On/Off"},
        {15, Rect::fromSize(494, 515, 23, 23), "Make Up: 40 %"},
        {16, Rect::fromSize(5, 44, 130, 564), "Rhythm"},
        {18, Rect::fromSize(159, 434, 125, 171), "Instrument Setup"},
        {19, Rect::fromSize(99, 543, 60, 60), "Kit follows rhythm"},
        {20, Rect{674, 554, 764, 584}, ""},
        {21, Rect::fromSize(312, 57, 22, 22), "Play"},                      // Kick Play
        {21 + 7 * 2 + 6, Rect::fromSize(564, 57 + 84 - 19, 65, 56), "Out"}, // Tom Out
        {21 + 7 * 7 + 5, Rect::fromSize(538, 57 + 294, 23, 23), "Perc2 Volume: -2.5 dB"},
        {77, Rect::fromSize(663, 410, 115, 48), "Midi Mapping"},
    };
    for (const Case& c : cases) {
        // Stops on a missing tag before control() would dereference the null that controlByTag
        // returned.
        ASSERT_NE(fx.editor().controlByTag(c.tag), nullptr) << c.tag;
        EXPECT_EQ(fx.control(c.tag).rect(), c.rect) << "tag " << c.tag;
        EXPECT_EQ(fx.control(c.tag).tooltip(), c.tooltip) << "tag " << c.tag;
    }
    // The drag labels have no tag, so they are checked by their own accessor.
    EXPECT_EQ(fx.editor().dragLabel(false)->rect(), Rect::fromSize(125, 31, 68, 29));
    EXPECT_EQ(fx.editor().dragLabel(true)->rect(), Rect::fromSize(206, 31, 68, 29));
}

TEST_F(Editor, ControlsShowTheHostsValues) {
    // Start: the parameters' defaults.
    EXPECT_EQ(shownFrame(7), 14);
    EXPECT_FLOAT_EQ(fx.control(17).value(), 1.0f); // Natural / Processed
    EXPECT_EQ(fx.editor().getTempoText(), "0.0 BPM");
    EXPECT_EQ(fx.editor().getMemoryText(), "0.0 MB");

    fx.hostSets(0, 5 / 35.0f);
    EXPECT_EQ(shownFrame(16), 5);
    fx.hostSets(1, 3 / 5.0f);
    EXPECT_EQ(shownFrame(18), 3);
    fx.hostSets(3, 8 / 23.0f);
    EXPECT_EQ(shownFrame(8), 8);
    // The fill label follows parameter 3 for its pattern and parameter 0 for its rhythm.
    EXPECT_EQ(fx.editor().dragLabel(true)->getPattern(), 8);
    EXPECT_EQ(fx.editor().dragLabel(true)->getRhythm(), 5);

    // Number displays: the volume as a float, the others as integers.
    fx.hostSets(4, 0.5f);
    // A display range of 20 plus 300 times the value is implied: 120 / 300 = 0.4 shows as "140".
    fx.hostSets(6, (140 - 20) / 300.0f);
    fx.hostSets(11, 0.25f);
    // Finds a ParamDisplay by its exact top-left corner among the frame's children, and returns
    // "?" when none sits there, so a moved display fails the comparison instead of crashing.
    auto text = [&](Point where) {
        for (auto& view : fx.frame().children())
            if (auto* d = dynamic_cast<ParamDisplay*>(view.get()))
                if (d->rect().left == where.x && d->rect().top == where.y)
                    return d->displayText();
        return std::string("?");
    };
    EXPECT_EQ(text({661, 39}), "50.00");
    EXPECT_EQ(text({661, 195}), "140");
    EXPECT_EQ(text({347, 501}), "25");
    EXPECT_EQ(text({446, 501}), "30"); // "Limiter" default

    // Menus show the parameter's integer.
    fx.hostSets(40, 4 / 7.0f);
    EXPECT_EQ(static_cast<OptionMenu&>(fx.control(21 + 14 + 6)).displayText(), "9-10");
    fx.hostSets(76, 1.0f);
    EXPECT_EQ(static_cast<OptionMenu&>(fx.control(77)).displayText(), "V-Drums");
}

TEST_F(Editor, RhythmShowsItsTempoRangeAndTimeSignature) {
    fx.hostSets(17, 0.0f);
    fx.hostSets(0, 12 / 35.0f);
    EXPECT_EQ(fx.editor().getTempoRangeText(), "200-300");
    EXPECT_EQ(fx.editor().getTimeSignatureText(), "7/8 (2+2+3)");
}

TEST_F(Editor, SwitchGesturesAutomateTheirParameter) {
    // Position 4 of the kit switch sends 4 / 5. One click is a whole edit: begin, one automate,
    // end.
    choose(18, 4, 14, 25.0); // kit switch: 25 pixels per position
    EXPECT_EQ(fx.calls, (Calls{begin(1), automate(1, 4 / 5.0f), end(1)}));

    fx.calls.clear();
    fx.click(EditedEffect::centre(fx.control(4))); // Play/Stop
    EXPECT_EQ(fx.automation(), (Calls{automate(7, 1.0f)}));

    fx.calls.clear();
    // Checking all calls, not just automation, shows that no begin or end is sent either.
    fx.click({400, 300}); // nothing there
    EXPECT_TRUE(fx.calls.empty());
}

TEST_F(Editor, VariationsAndFillsFollowEachOtherWhileLinked) {
    // "LinkVarFill" starts on: the other switch is set first.
    choose(7, 3, 10, 296.0 / 24);
    // The follower is an edit of its own.
    EXPECT_EQ(fx.calls, (Calls{begin(2), begin(3), automate(3, 3 / 23.0f), end(3),
                               automate(2, 3 / 23.0f), end(2)}));
    fx.calls.clear();
    choose(8, 20, 10, 296.0 / 24);
    // As with the variation switch, the other parameter (2) goes out before the clicked switch's
    // own (3).
    EXPECT_EQ(fx.automation(), (Calls{automate(2, 20 / 23.0f), automate(3, 20 / 23.0f)}));
    // FakeHost::automate echoes each value back through setParameter to the editor, and this idle
    // lets the echo of parameter 2 move the variation switch.
    fx.editor().idle();
    EXPECT_EQ(shownFrame(7), 20); // the host's echo moved the other switch

    // Link off: each goes alone.
    fx.hostSets(16, 0.0f);
    fx.calls.clear();
    choose(7, 5, 10, 296.0 / 24);
    EXPECT_EQ(fx.automation(), (Calls{automate(2, 5 / 23.0f)}));

    // Turning the link on brings the fill to the variation, then the link.
    fx.calls.clear();
    // With the link off, control 9 first copies the variation (5) to the fill, then sets 16 to 1.
    // The second click only sends 16 = 0.
    fx.click(EditedEffect::centre(fx.control(9)));
    EXPECT_EQ(fx.automation(), (Calls{automate(3, 5 / 23.0f), automate(16, 1.0f)}));
    fx.calls.clear();
    fx.click(EditedEffect::centre(fx.control(9)));
    EXPECT_EQ(fx.automation(), (Calls{automate(16, 0.0f)}));
}

TEST_F(Editor, RhythmLinkSetsTheKitOfTheRhythmsGroup) {
    fx.hostSets(17, 0.0f);
    fx.hostSets(0, 2 / 35.0f); // "Chiftetelli", group 2
    fx.calls.clear();
    fx.click(EditedEffect::centre(fx.control(19)));
    // Rhythm 2 belongs to group 2, so the kit is sent as 2 / 5, after the link itself.
    EXPECT_EQ(fx.automation(), (Calls{automate(17, 1.0f), automate(1, 2 / 5.0f)}));

    // A rhythm the host sets (automation, a project being restored) leaves
    // the kit alone: the link acts on the user's gestures only.
    fx.editor().idle();
    fx.calls.clear();
    fx.hostSets(0, 1 / 35.0f); // "Baio", group 1
    EXPECT_TRUE(fx.calls.empty());
}

TEST_F(Editor, MomentaryButtonsAreOnWhileHeld) {
    for (int tag : {6, 21 + 7 * 3}) { // Accent, HiHat Play
        // The host calls are checked against the parameter each button's tag drives.
        int index = CommonEditor::parameterOfTag(tag);
        Point at = EditedEffect::centre(fx.control(tag));
        fx.calls.clear();
        fx.frame().mouseDown(at, kLButton);
        // Pressing alone sends begin and 1.0; nothing waits for the release.
        EXPECT_EQ(fx.calls, (Calls{begin(index), automate(index, 1.0f)})) << tag;
        fx.frame().mouseMoved({at.x + 300, at.y}, kLButton);
        fx.frame().mouseUp({at.x + 300, at.y}, kLButton); // released outside
        // A release outside the button still sends 0.0 and end, so the parameter never stays on
        // after the mouse goes up.
        EXPECT_EQ(fx.calls,
                  (Calls{begin(index), automate(index, 1.0f), automate(index, 0.0f), end(index)}))
            << tag;
    }
}

TEST_F(Editor, OutputMenuSendsTheChoiceOverSeven) {
    auto& menu = static_cast<OptionMenu&>(fx.control(21 + 7 * 2 + 6)); // Tom Out
    fx.click(EditedEffect::centre(menu));
    ASSERT_NE(menu.popup(), nullptr);
    // The click lands 5 pixels inside the fifth row (index 4).
    Rect row = menu.popup()->rowRect(4); // "9-10"
    fx.click({row.left + 5, row.top + 5});
    EXPECT_EQ(fx.calls, (Calls{begin(40), automate(40, 4 / 7.0f), end(40)}));
    // The engine holds 4 because each automation also passes through FakeHost::setParameter.
    EXPECT_EQ(fx.effect().getEngine()->getAudioData()->getInt(40), 4);

    fx.calls.clear();
    // Choosing from code, with no mouse, still automates parameter 76.
    static_cast<OptionMenu&>(fx.control(77)).choose(1);
    EXPECT_EQ(fx.automation(), (Calls{automate(76, 1.0f)}));
}

TEST_F(Editor, FillOnlyWhileTheRhythmRuns) {
    Control& fill = fx.control(10);
    fx.click(EditedEffect::centre(fill));
    EXPECT_TRUE(fx.automation().empty());
    // Stopped, the fill button neither sends anything nor stays lit.
    EXPECT_EQ(fill.value(), 0.0f);

    fx.hostSets(7, 1.0f); // Play
    // Setting Play alone is not enough: the engine only re-evaluates its transport during a block.
    fx.processBlock();    // the engine starts the rhythm
    fx.calls.clear();
    fx.click(EditedEffect::centre(fill));
    EXPECT_EQ(fx.automation(), (Calls{automate(10, 1.0f)}));
    EXPECT_EQ(fill.value(), 1.0f);

    // The engine reports the end of the fill: the button goes out.
    fx.editor().onEvent(0, 0, 0);
    EXPECT_EQ(fill.value(), 1.0f); // not before the next idle
    fx.calls.clear();
    fx.editor().idle();
    EXPECT_EQ(fill.value(), 0.0f);
    // The host hears the button go up, so the next press is a new one.
    EXPECT_EQ(fx.automation(), (Calls{automate(10, 0.0f)}));
    fx.calls.clear();
    fx.click(EditedEffect::centre(fill));
    EXPECT_EQ(fx.automation(), (Calls{automate(10, 1.0f)}));
}

TEST_F(Editor, ReportsReachTheLabelsAndMetersAtIdle) {
    CommonEditor& ed = fx.editor();
    // Report kinds as the other threads send them: 3 is tempo, 2 is memory in bytes, and 1 is a
    // level whose second argument picks the meter.
    ed.onEvent(3, 0, 120.0);
    ed.onEvent(2, 0, 123456789);
    ed.onEvent(1, 0, 0.8);
    ed.onEvent(1, 1, 0.25);
    ed.onEvent(7, 0, 1.0); // unknown: ignored
    ed.idle();
    EXPECT_EQ(ed.getTempoText(), "120 BPM");
    // 123456789 / 1048576 is about 117.74, which shows as "117.7 MB".
    EXPECT_EQ(ed.getMemoryText(), "117.7 MB");
    std::vector<VuMeter*> meters;
    for (auto& view : fx.frame().children())
        if (auto* m = dynamic_cast<VuMeter*>(view.get()))
            meters.push_back(m);
    // The meters are taken in the frame's child order: channel 0 goes to the first, channel 1 to
    // the second.
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_FLOAT_EQ(meters[0]->value(), 0.8f);
    EXPECT_FLOAT_EQ(meters[1]->value(), 0.25f);

    ed.onEvent(2, 0, 0);
    ed.idle();
    // A reported zero reads "0 MB", while no report at all reads "0.0 MB", as the start of the
    // earlier test shows.
    EXPECT_EQ(ed.getMemoryText(), "0 MB");

    // Closed, the editor takes no reports; reopened it shows the last texts.
    ed.close();
    ed.onEvent(3, 0, 90.0);
    ed.idle();
    ed.openOffScreen();
    ed.idle();
    // The tempo of 90 sent while closed was dropped, so 120 remains.
    EXPECT_EQ(ed.getTempoText(), "120 BPM");
    EXPECT_EQ(ed.getMemoryText(), "0 MB");
}

TEST_F(Editor, ClosedEditorIgnoresTheHostAndReopensWithItsValues) {
    fx.editor().close();
    EXPECT_FALSE(fx.editor().isOpen());
    // The host's change still reaches the closed editor through FakeHost::setParameter. After
    // reopening, the switch and the plain drag label both show rhythm 7.
    fx.effect().setParameter(0, 7 / 35.0f);
    fx.editor().idle();
    fx.editor().openOffScreen();
    EXPECT_EQ(shownFrame(16), 7);
    EXPECT_EQ(fx.editor().dragLabel(false)->getRhythm(), 7);
}

TEST(EditorInstances, TwoEditorsKeepToThemselves) {
    EditedEffect a, b;
    a.hostSets(0, 3 / 35.0f);
    a.editor().onEvent(3, 0, 99.0);
    a.editor().idle();
    b.editor().idle();
    // 36 positions are passed here, matching the 0..35 steps that the /35 values use. Editor b's
    // rhythm switch stays at frame 0, because each EditedEffect owns its own engine and host.
    EXPECT_EQ(static_cast<VerticalSwitch&>(b.control(16)).frameIndex(36), 0);
    EXPECT_EQ(b.editor().getTempoText(), "0.0 BPM");
    EXPECT_EQ(a.editor().getTempoText(), "99 BPM");

    a.calls.clear();
    b.click(EditedEffect::centre(b.control(4)));
    EXPECT_EQ(b.automation(), (Calls{automate(7, 1.0f)}));
    // a's recording was cleared just before b's click, and stays empty.
    EXPECT_TRUE(a.calls.empty());
}
