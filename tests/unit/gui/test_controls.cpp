/*
 * Tests of the editor's controls, each placed in a 400 × 300 frame. A Recorder listener logs every
 * edit as "begin", "changed" and "end" strings, so each test compares the exact sequence of calls.
 * The frame reads the fixture's clock through a callback, so tests move time forward by hand for
 * the meter fall, the tooltip delay and the timers. Mouse input always goes through the frame,
 * which routes presses, drags, modal popups and capture to the views it holds.
 */
#include "support/Recorder.h"
#include "support/Strip.h"

#include "gui/AnimKnob.h"
#include "gui/Frame.h"
#include "gui/KickButton.h"
#include "gui/OnOffButton.h"
#include "gui/OptionMenu.h"
#include "gui/PopupList.h"
#include "gui/SplashScreen.h"
#include "gui/VerticalSwitch.h"
#include "gui/VuMeter.h"

#include <gtest/gtest.h>

using namespace bz::gui;
using Calls = std::vector<std::string>;

namespace {

// The fixture holds the frame, the recorder and the clock shared by every test.
struct ControlsTest : ::testing::Test {
    Frame frame{Rect::fromSize(0, 0, 400, 300)};
    Recorder rec;
    // The time in milliseconds that the frame reads. Tests add to it to move time forward.
    TimeMs clock = 1000;

    ControlsTest() {
        // The lambda captures this, so the frame sees each later change to clock.
        frame.setClock([this] { return clock; });
    }
    void click(Point p, Buttons b = kLButton) {
        frame.mouseDown(p, b);
        frame.mouseUp(p, b);
    }
    // A 100 x 4 meter falling `fall` per second.
    VuMeter* addMeter(int segments, float fall) {
        // The meter gets a one-frame strip the size of its rectangle.
        auto* meter = frame.add(std::make_unique<VuMeter>(
            Rect::fromSize(0, 0, 100, 4), makeStrip(100, 4, 1), BitmapPtr(), segments));
        meter->setFallPerSecond(fall);
        return meter;
    }
};

} // namespace

// The shown frame is value × 99, rounded and clamped to the 100 frames. For example, 0.5 gives
// 49.5, which becomes 50; 0.25 gives 24.75, which becomes 25; 1/99 gives 1; and −3 and 7 clamp to
// 0 and 99.
TEST_F(ControlsTest, KnobShowsTheFrameOfItsValue) {
    auto* knob = frame.add(std::make_unique<AnimKnob>(Rect::fromSize(10, 10, 20, 20), &rec, 1, 100,
                                                      makeStrip(20, 20, 100)));
    const std::pair<float, int> cases[] = {{0.0f, 0},      {1.0f, 99}, {0.5f, 50}, {0.25f, 25},
                                           {1.0f / 99, 1}, {-3.0f, 0}, {7.0f, 99}};
    for (auto [value, frameIndex] : cases) {
        knob->setValue(value);
        EXPECT_EQ(shownFrame(*knob), frameIndex) << value;
    }
}

// A vertical drag of 200 px covers the full range. Starting from 0, moving up 50 px gives 0.25 and
// moving up 100 px gives 0.5, and any further drag clamps at 1. The whole drag is one begin and
// end pair.
TEST_F(ControlsTest, KnobDragIsOneEditWithValuesInBetween) {
    auto* knob = frame.add(std::make_unique<AnimKnob>(Rect::fromSize(10, 10, 20, 20), &rec, 3, 100,
                                                      makeStrip(20, 20, 100)));
    frame.mouseDown({20, 20}, kLButton);
    frame.mouseMoved({20, -30}, kLButton);  // 50 px up: a quarter of the range
    frame.mouseMoved({25, -80}, kLButton);  // moves outside the knob still count
    frame.mouseMoved({25, -500}, kLButton); // limited to the maximum
    frame.mouseUp({25, -500}, kLButton);
    EXPECT_EQ(rec.calls,
              (Calls{"begin 3", "changed 3 0.25", "changed 3 0.5", "changed 3 1", "end 3"}));
    // Capture ends with the release, so later moves reach no control.
    EXPECT_EQ(frame.mouseCapture(), nullptr);

    // Control-click: the default value, in an edit of its own, no drag follows.
    rec.calls.clear();
    knob->setDefaultValue(0.75f);
    frame.mouseDown({20, 20}, kLButton | kControl);
    frame.mouseMoved({20, 0}, kLButton | kControl);
    frame.mouseUp({20, 0}, kLButton | kControl);
    EXPECT_EQ(rec.calls, (Calls{"begin 3", "changed 3 0.75", "end 3"}));

    // Right button and wheel.
    rec.calls.clear();
    // The right button changes nothing and starts no edit.
    click({20, 20}, kRButton);
    EXPECT_TRUE(rec.calls.empty());
    // One wheel step down takes 0.02 from 0.75, giving 0.73, as a complete edit of its own.
    frame.wheel({20, 20}, -1.0f, 0);
    EXPECT_EQ(rec.calls, (Calls{"begin 3", "changed 3 0.73", "end 3"}));
}

// Each click is its own edit, and each one flips the value between 0 and 1.
TEST_F(ControlsTest, OnOffButtonTogglesPerClick) {
    auto* sw = frame.add(
        std::make_unique<OnOffButton>(Rect::fromSize(0, 0, 10, 10), &rec, 2, makeStrip(10, 10, 2)));
    EXPECT_EQ(shownFrame(*sw), 0);
    click({5, 5});
    EXPECT_EQ(shownFrame(*sw), 1);
    click({5, 5});
    EXPECT_EQ(rec.calls,
              (Calls{"begin 2", "changed 2 1", "end 2", "begin 2", "changed 2 0", "end 2"}));
}

// A press opens the edit, and a release inside the button reports 1 and then 0. When the release
// happens outside, only the 0 is reported.
TEST_F(ControlsTest, KickButtonReportsOnRelease) {
    frame.add(
        std::make_unique<KickButton>(Rect::fromSize(0, 0, 10, 10), &rec, 6, makeStrip(10, 10, 2)));
    frame.mouseDown({5, 5}, kLButton);
    EXPECT_EQ(rec.calls, Calls{"begin 6"});
    frame.mouseUp({5, 5}, kLButton);
    EXPECT_EQ(rec.calls, (Calls{"begin 6", "changed 6 1", "changed 6 0", "end 6"}));

    // Dragged off before release: no press is reported.
    rec.calls.clear();
    frame.mouseDown({5, 5}, kLButton);
    frame.mouseMoved({50, 50}, kLButton);
    frame.mouseUp({50, 50}, kLButton);
    EXPECT_EQ(rec.calls, (Calls{"begin 6", "changed 6 0", "end 6"}));
}

// The switch starts at y 20 and is 40 px tall. It holds four 10 px positions, and the value is
// position / 3.
TEST_F(ControlsTest, VerticalSwitchSplitsItsHeightIntoPositions) {
    // Four positions of 10 px each.
    auto* sw = frame.add(std::make_unique<VerticalSwitch>(Rect::fromSize(0, 20, 10, 40), &rec, 5, 4,
                                                          40, makeStrip(10, 40, 4)));
    // (35 − 20) / 10 gives position 1, which is the value 0.333333. Position 3 gives 1, and a move
    // to a position already reported sends nothing.
    frame.mouseDown({5, 35}, kLButton);   // position 1
    frame.mouseMoved({5, 36}, kLButton);  // same position: nothing to tell
    frame.mouseMoved({5, 59}, kLButton);  // position 3
    frame.mouseMoved({5, 200}, kLButton); // below: limited to the last
    frame.mouseUp({5, 200}, kLButton);
    EXPECT_EQ(rec.calls, (Calls{"begin 5", "changed 5 0.333333", "changed 5 1", "end 5"}));
    EXPECT_EQ(shownFrame(*sw), 3);
}

TEST_F(ControlsTest, OptionMenuChoosesFromItsPopupList) {
    // Eight entries give a maximum of 7, and the value reported is the raw index of the entry.
    auto* menu = frame.add(std::make_unique<OptionMenu>(Rect::fromSize(50, 50, 60, 20), &rec, 77));
    for (const char* e : {"1-2", "3-4", "5-6", "7-8", "9-10", "11-12", "13-14", "15-16"})
        menu->addEntry(e);
    EXPECT_EQ(menu->max(), 7.0f);
    // The click opens the list as the frame's modal view, but nothing is reported until a row is
    // chosen.
    click({60, 60});
    ASSERT_NE(menu->popup(), nullptr);
    EXPECT_EQ(frame.modalView(), menu->popup());
    EXPECT_TRUE(rec.calls.empty());

    Rect row = menu->popup()->rowRect(4);
    click({row.left + 3, row.top + 3});
    EXPECT_EQ(menu->popup(), nullptr);
    EXPECT_EQ(frame.modalView(), nullptr);
    EXPECT_EQ(rec.calls, (Calls{"begin 77", "changed 77 4", "end 77"}));
    EXPECT_EQ(menu->currentIndex(), 4);
    EXPECT_EQ(menu->displayText(), "9-10");

    // A click beside the list closes it and changes nothing.
    rec.calls.clear();
    click({60, 60});
    ASSERT_NE(menu->popup(), nullptr);
    click({390, 5});
    EXPECT_EQ(menu->popup(), nullptr);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(menu->currentIndex(), 4);
    // The menu takes presses again.
    click({60, 60});
    EXPECT_NE(menu->popup(), nullptr);
    // Removing the menu while its list is open leaves no list behind.
    frame.removeView(menu);
    EXPECT_EQ(frame.children().size(), 0u);
    EXPECT_EQ(frame.modalView(), nullptr);
}

// With 10 segments across 100 px, 0.76 lights whole segments up to x 80. The meter falls 0.5 per
// second, so after 200 ms it shows 0.76 − 0.1 = 0.66. Once it reaches 0 it stops marking itself
// dirty.
TEST_F(ControlsTest, VuMeterFallsPerSecondAndLightsWholeSegments) {
    VuMeter* meter = addMeter(10, 0.5f);
    Surface target(100, 4);
    CairoDrawContext context(target);
    meter->setValue(0.76f);
    meter->draw(context);
    EXPECT_FLOAT_EQ(meter->shownValue(), 0.76f);
    EXPECT_EQ(target.pixel(79, 2).alpha, 255); // 8 of 10 segments lit
    EXPECT_EQ(target.pixel(81, 2).alpha, 0);
    meter->setValue(0.0f);
    clock += 200;
    meter->draw(context);
    EXPECT_NEAR(meter->shownValue(), 0.66f, 1e-6);
    EXPECT_TRUE(meter->isDirty()); // keeps falling without new values
    clock += 2000;
    meter->draw(context);
    EXPECT_EQ(meter->shownValue(), 0.0f);
    EXPECT_FALSE(meter->isDirty());
}

// A fall of 0.6 per second over 600 ms gives 1 − 0.36 = 0.64. The draws every 16 ms stop at 592
// ms, and one last draw at 600 ms makes both runs cover the same span.
TEST_F(ControlsTest, VuMeterFallsAsFastAtAnyIdleRate) {
    // The same 600 ms of fall drawn every 16 ms and every 100 ms.
    float shown[2] = {};
    const int periods[2] = {16, 100};
    for (int i = 0; i < 2; ++i) {
        VuMeter* meter = addMeter(48, 0.6f);
        Surface target(100, 4);
        CairoDrawContext context(target);
        meter->setValue(1.0f);
        meter->draw(context);
        meter->setValue(0.0f);
        const TimeMs end = clock + 600;
        while (clock + periods[i] <= end) {
            clock += periods[i];
            meter->draw(context);
        }
        clock = end;
        meter->draw(context);
        shown[i] = meter->shownValue();
        frame.removeView(meter);
    }
    EXPECT_NEAR(shown[0], 1.0f - 0.36f, 1e-3);
    EXPECT_NEAR(shown[1], shown[0], 1e-3);
}

// The tooltip appears only once the pointer has rested for the full 1000 ms. A press hides it.
TEST_F(ControlsTest, TooltipAppearsAfterTheDelayAndGoesOnClick) {
    auto* knob = frame.add(std::make_unique<AnimKnob>(Rect::fromSize(10, 10, 20, 20), &rec, 1, 100,
                                                      makeStrip(20, 20, 100)));
    knob->setTooltip("Volume");
    frame.setTooltipsEnabled(true, 1000);
    frame.mouseMoved({15, 15}, 0);
    clock += 999;
    frame.idleAt(clock);
    EXPECT_FALSE(frame.isTooltipShown());
    clock += 1;
    frame.idleAt(clock);
    EXPECT_TRUE(frame.isTooltipShown());
    EXPECT_EQ(frame.tooltipText(), "Volume");
    frame.mouseDown({15, 15}, kLButton);
    EXPECT_FALSE(frame.isTooltipShown());
    frame.mouseUp({15, 15}, kLButton);
    // Leaving the view restarts the wait.
    frame.mouseMoved({200, 200}, 0);
    frame.mouseMoved({15, 15}, 0);
    frame.idleAt(clock + 500);
    EXPECT_FALSE(frame.isTooltipShown());
}

// The timer has a period of 500 and starts at 0. Firing at 2100 gives only one tick, and the next
// tick is due at 2500, not at 2600, so deadlines stay on the 500 ms grid.
TEST_F(ControlsTest, TimersFireWhenDueAndNotAfterStop) {
    int ticks = 0;
    Timer timer(500, [&] { ++ticks; });
    timer.start(0);
    Timer::fireDue(499);
    EXPECT_EQ(ticks, 0);
    Timer::fireDue(500);
    Timer::fireDue(501);
    EXPECT_EQ(ticks, 1);
    Timer::fireDue(2100); // missed ticks are not made up
    EXPECT_EQ(ticks, 2);
    Timer::fireDue(2499);
    EXPECT_EQ(ticks, 2);
    Timer::fireDue(2500);
    EXPECT_EQ(ticks, 3);
    timer.stop();
    Timer::fireDue(10000);
    EXPECT_EQ(ticks, 3);
}

// The first click, inside the splash rectangle, shows the picture and reports 1. While the picture
// is shown, the next click hides it and reports 0, and the button underneath records no call.
TEST_F(ControlsTest, SplashScreenShowsItsPictureUntilClicked) {
    auto* splash = frame.add(std::make_unique<SplashScreen>(
        Rect::fromSize(300, 250, 90, 30), &rec, 20, makeStrip(100, 200, 1), Point{50, 2}));
    frame.add(std::make_unique<OnOffButton>(Rect::fromSize(60, 60, 10, 10), &rec, 2,
                                            makeStrip(10, 10, 2)));
    click({310, 260});
    EXPECT_TRUE(splash->isShown());
    // While shown, the button under the picture is not reached.
    click({65, 65});
    EXPECT_FALSE(splash->isShown());
    EXPECT_EQ(rec.calls,
              (Calls{"begin 20", "changed 20 1", "end 20", "begin 20", "changed 20 0", "end 20"}));
}
