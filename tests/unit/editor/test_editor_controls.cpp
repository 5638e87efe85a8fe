/*
 * Tests how editor controls turn mouse input into listener calls, using a recorder that logs each
 * call as text. The vertical-switch cases check how a click or drag at a given height maps to a
 * position on a track that may be shorter than the picture. The kick-button cases check that it
 * reports 1 while held and 0 on release. The memory-size label cases check its colour on each
 * timer tick and that its timer stops once the label is destroyed.
 */
#include "support/Recorder.h"
#include "support/Strip.h"

#include "editor/BZKickButton.h"
#include "editor/CMemorySizeLabel.h"
#include "editor/CVerticalSwitchEx.h"
#include "gui/Frame.h"

#include <gtest/gtest.h>

using namespace bz::gui;
using Calls = std::vector<std::string>;

namespace {

struct EditorControls : ::testing::Test {
    Frame frame{Rect::fromSize(0, 0, 800, 600)};
    Recorder rec;

    // Builds a switch whose strip has one picture frame per position. The clickable track is
    // trackHeight pixels tall and starts trackOffset pixels below the top.
    CVerticalSwitchEx* addSwitch(int left, int top, int width, int frameHeight, int frames,
                                 int trackHeight, int trackOffset, int tag) {
        auto* sw = frame.add(std::make_unique<CVerticalSwitchEx>(
            Rect::fromSize(left, top, width, frameHeight), &rec, tag, frames, frameHeight,
            makeStrip(width, frameHeight, frames)));
        sw->setTrackHeight(trackHeight);
        sw->setTrackOffset(trackOffset);
        sw->setPositions(frames);
        return sw;
    }
    // Position chosen by a click at height y (-1 when the listener heard nothing).
    int clickAt(CVerticalSwitchEx* sw, int y) {
        rec.calls.clear();
        frame.mouseDown({sw->rect().left + 5, y}, kLButton);
        frame.mouseUp({sw->rect().left + 5, y}, kLButton);
        // Turns the 0..1 value back into a position index by rounding. For example, with 36
        // positions a value of 1.0 gives 35 * 1.0 + 0.5, which truncates to 35.
        return static_cast<int>(sw->value() * (sw->getPositions() - 1) + 0.5f);
    }
};

} // namespace

TEST_F(EditorControls, RhythmSwitchPositionsFollowItsTrack) {
    // Its 526-pixel track over 36 positions gives about 14.6 pixels per position. A click 14
    // pixels into the track gives 0 and one 15 pixels in gives 1. Clicks above the track clamp to
    // 0 and clicks below it clamp to 35.
    auto* rhythm = addSwitch(5, 44, 130, 564, 36, 526, 18, 16);
    rhythm->setValue(0.5f);
    const std::pair<int, int> cases[] = {
        {44 + 18 + 14, 0}, {44 + 18 + 526 - 1, 35}, {50, 0},   {44, 0},
        {44 + 18 + 15, 1}, {44 + 18 + 264, 18},     {599, 35}, {44 + 18 + 14 + 200, 14},
    };
    for (auto [y, position] : cases)
        EXPECT_EQ(clickAt(rhythm, y), position) << "y = " << y;
    // The picture shows the frame of the position.
    clickAt(rhythm, 44 + 18 + 526 - 1);
    EXPECT_EQ(shownFrame(*rhythm), 35);
}

TEST_F(EditorControls, KitSwitchHas25PixelsPerPosition) {
    // Its 150-pixel track over 6 positions gives exactly 25 pixels per position, so both the first
    // and the last pixel of each band must select that band's position.
    auto* kit = addSwitch(159, 434, 125, 171, 6, 150, 14, 18);
    for (int position = 0; position < 6; ++position) {
        int first = 434 + 14 + 25 * position;
        EXPECT_EQ(clickAt(kit, first), position);
        EXPECT_EQ(clickAt(kit, first + 24), position);
    }
}

TEST_F(EditorControls, SwitchDragTellsEachNewPositionInOneEdit) {
    // Here the 296-pixel track over 24 positions gives 12.33 pixels per position.
    auto* var = addSwitch(133, 55, 50, 326, 24, 296, 10, 7);
    frame.mouseDown({140, 55 + 10 + 1}, kLButton);         // position 0: unchanged
    frame.mouseMoved({140, 55 + 10 + 13}, kLButton);       // 13 / 12.33 -> 1
    frame.mouseMoved({140, 55 + 10 + 14}, kLButton);       // still 1
    frame.mouseMoved({140, 55 + 10 + 296 + 40}, kLButton); // below: 23
    frame.mouseUp({140, 400}, kLButton);
    // Position 1 of 24 is reported as 1/23 = 0.0434783. The move to 23 is reported as 1. Moves
    // that do not change the position, and the press on the current position, add no call.
    EXPECT_EQ(rec.calls, (Calls{"begin 7", "changed 7 0.0434783", "changed 7 1", "end 7"}));
    // Only the left button acts.
    rec.calls.clear();
    frame.mouseDown({140, 70}, kRButton);
    frame.mouseUp({140, 70}, kRButton);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(var->value(), 1.0f);
}

TEST_F(EditorControls, KickButtonIsOnExactlyWhileHeld) {
    frame.add(std::make_unique<BZKickButton>(Rect::fromSize(312, 57, 22, 22), &rec, 21,
                                             makeStrip(22, 22, 2)));
    // Pressing alone opens the edit and reports 1 at once. The 0 and the end of the edit come only
    // on release.
    frame.mouseDown({320, 65}, kLButton);
    EXPECT_EQ(rec.calls, (Calls{"begin 21", "changed 21 1"}));
    frame.mouseUp({320, 65}, kLButton);
    EXPECT_EQ(rec.calls, (Calls{"begin 21", "changed 21 1", "changed 21 0", "end 21"}));

    // Released outside the button: 0 all the same.
    rec.calls.clear();
    frame.mouseDown({320, 65}, kLButton);
    frame.mouseMoved({500, 300}, kLButton);
    frame.mouseUp({500, 300}, kLButton);
    EXPECT_EQ(rec.calls, (Calls{"begin 21", "changed 21 1", "changed 21 0", "end 21"}));

    rec.calls.clear();
    frame.mouseDown({320, 65}, kRButton);
    frame.mouseUp({320, 65}, kRButton);
    EXPECT_TRUE(rec.calls.empty());
}

TEST(MemorySizeLabel, BlinksWhileItsTextChanges) {
    CMemorySizeLabel label(Rect::fromSize(469, 411, 104, 18), "0.0 MB");
    // Colours are compared as plain RGB triples.
    const Color normal{0x66, 0xFF, 0xF6}, red{0xFF, 0x00, 0x00};
    label.onTimer();
    EXPECT_EQ(label.fontColor(), normal); // unchanged since it was built
    // Reading the table: each tick with a changed text switches between red and normal, so a
    // change shows red on alternate ticks, and a tick with unchanged text ends normal.
    const std::pair<const char*, Color> ticks[] = {
        {"12.34 MB", red},   {"40.1 MB", normal}, {"80.7 MB", red},
        {"80.7 MB", normal}, {"80.7 MB", normal}, {"117.7 MB", red},
    };
    for (auto [text, color] : ticks) {
        label.setText(text);
        label.onTimer();
        EXPECT_EQ(label.fontColor(), color) << text;
    }
}

TEST(MemorySizeLabel, TicksFromItsTimerUntilDestroyed) {
    auto label = std::make_unique<CMemorySizeLabel>(Rect::fromSize(0, 0, 104, 18), "0.0 MB");
    label->startTimer(500);
    label->setText("1.0 MB");
    // Firing timers due 500 ms ahead runs the 500 ms tick once, and the new text turns the label
    // red.
    Timer::fireDue(nowMs() + 500);
    EXPECT_EQ(label->fontColor(), (Color{0xFF, 0x00, 0x00}));
    label.reset();
    // Destroying the label must unregister its timer; otherwise this later firing would reach
    // freed memory.
    Timer::fireDue(nowMs() + 5000); // no tick reaches the destroyed label
}
