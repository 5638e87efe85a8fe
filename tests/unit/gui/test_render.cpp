// The editor's pictures laid out as the editor places them, drawn off screen
// and saved as a PNG next to the build (gui_layout.png) for a look.
#include "editor/BZKickButton.h"
#include "editor/CMemorySizeLabel.h"
#include "editor/CVerticalSwitchEx.h"
#include "gui/AnimKnob.h"
#include "gui/Assets.h"
#include "gui/Frame.h"
#include "gui/OnOffButton.h"
#include "gui/OptionMenu.h"
#include "gui/Surface.h"
#include "gui/TextLabel.h"
#include "gui/VuMeter.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace bz::gui;

namespace {

// Shorthand for Assets::loadBitmap. Some call sites ask for the same name twice, once for the rect
// and once for the background.
BitmapPtr bmp(const char* name) {
    return Assets::loadBitmap(name);
}

// Builds a rect at (left, top) from the bitmap's width and b->frameHeight(frames). Animation
// strips pass their frame count, and single pictures keep the default of 1.
Rect at(int left, int top, const BitmapPtr& b, int frames = 1) {
    return Rect::fromSize(left, top, b->width(), b->frameHeight(frames));
}

// RGB colour shared by the number displays and the mixer output menus.
const Color kText{0x66, 0xFF, 0xF6};

// Keeps raw pointers to the big rhythm switch and the first VU meter so a test can change them
// after construction; the frame owns both.
struct Layout {
    Frame frame{Rect::fromSize(0, 0, 800, 600), bmp("Background.png")};
    CVerticalSwitchEx* rhythm = nullptr;
    VuMeter* meter = nullptr;

    // Moves the view into the frame and hands back a typed raw pointer, which stays valid only as
    // long as `frame` does.
    template <class T> T* add(std::unique_ptr<T> v) { return frame.add(std::move(v)); }

    // Big knobs use a 100-frame strip and small knobs a 150-frame strip; they have no listener and
    // tag 0.
    void knob(int x, int y, bool big, float value) {
        auto b = bmp(big ? "BigKnob.png" : "SmallKnob.png");
        int frames = big ? 100 : 150;
        add(std::make_unique<AnimKnob>(at(x, y, b, frames), nullptr, 0, frames, b))
            ->setValue(value);
    }
    // Two-frame strip, so the value 0 or 1 picks which frame is drawn.
    void onOff(int x, int y, const char* name, float value) {
        auto b = bmp(name);
        add(std::make_unique<OnOffButton>(at(x, y, b, 2), nullptr, 0, b))->setValue(value);
    }
    // Text drawn over its own background picture, with a fixed colour and a monospace font.
    void display(int x, int y, const std::string& text, const char* name = "NumberDisplay.png") {
        auto b = bmp(name);
        auto* label = add(std::make_unique<TextLabel>(at(x, y, b), text, b));
        label->setFontColor(kText);
        label->setFont(Font{"DejaVu Sans Mono", 11});
    }
    // Builds a vertical switch with one position per frame. Callers pass position / (frames - 1)
    // as the value: 3 / 23.0f with 24 frames selects position 3.
    CVerticalSwitchEx* track(int x, int y, const char* name, int frames, int height, int offset,
                             float value) {
        auto b = bmp(name);
        auto* sw = add(std::make_unique<CVerticalSwitchEx>(at(x, y, b, frames), nullptr, 0, frames,
                                                           b->frameHeight(frames), b));
        sw->setTrackHeight(height);
        sw->setTrackOffset(offset);
        sw->setPositions(frames);
        sw->setValue(value);
        return sw;
    }

    // Views are added in this order, and the dirty test below relies on it: the first meter comes
    // before the rhythm switch.
    Layout() {
        knob(699, 33, true, 0.8f);
        display(661, 39, "80.00");
        onOff(650, 222, "OnOff2.png", 1);
        knob(699, 187, true, 0.33f);
        display(661, 195, "120");
        onOff(659, 64, "PlayStop.png", 1);
        onOff(663, 280, "ButtonSnareSideStick.png", 0);
        auto accent = bmp("ButtonAccent.png");
        add(std::make_unique<BZKickButton>(at(663, 316, accent, 2), nullptr, 6, accent));
        track(133, 55, "VarFillSlider.png", 24, 296, 10, 3 / 23.0f);
        track(213, 55, "VarFillSlider.png", 24, 296, 10, 0);
        add(std::make_unique<View>(at(125, 31, bmp("Variations.png"))))
            ->setBackground(bmp("Variations.png"));
        add(std::make_unique<View>(at(206, 31, bmp("Fills.png"))))->setBackground(bmp("Fills.png"));
        onOff(166, 361, "ButtonLink.png", 1);
        onOff(663, 352, "ButtonFill.png", 1);
        knob(318, 509, true, 0.1f);
        display(347, 501, "10");
        knob(514, 509, true, 0.5f);
        display(543, 501, "50");
        knob(416, 509, true, 1.0f);
        display(446, 501, "100");
        onOff(435, 482, "LimiterOnOff.png", 1);
        knob(494, 515, false, 0.4f);
        auto on = bmp("VuMeterOn2.png"), off = bmp("VuMeterOff2.png");
        // Both meters share the same on and off bitmaps; only the first is kept for the dirty
        // test.
        meter = add(std::make_unique<VuMeter>(at(670, 140, on), on, off, 48));
        meter->setValue(0.8f);
        add(std::make_unique<VuMeter>(at(670, 164, on), on, off, 48))->setValue(0.93f);
        // 36 positions over a 526-pixel track offset by 18. The value 2 / 35.0f lights row 2,
        // which EditorLayoutDrawsOffScreen samples.
        rhythm = track(5, 44, "RhythmSlider.png", 36, 526, 18, 2 / 35.0f);
        onOff(113, 447, "NaturalProcessed.png", 1);
        track(159, 434, "InstSlider.png", 6, 150, 14, 0.4f);
        onOff(99, 543, "ButtonLink.png", 0);
        display(355, 411, "70-110", "BackRangeMemory.png");
        auto mem = bmp("BackRangeMemory.png");
        // Memory label with its own font in place of display()'s monospace one.
        auto* memory = add(std::make_unique<CMemorySizeLabel>(at(469, 411, mem), "117.7 MB", mem));
        memory->setFont(Font{"Courier New", 12, false, true});
        display(355, 447, "120 BPM", "BackRangeMemory.png");
        display(469, 447, "4/4", "BackRangeMemory.png");
        // Eight mixer rows 42 px apart, so row 7 sits at y = 57 + 294 = 351. Only row 1's play
        // button is lit, row 3 is muted and row 5 soloed, and the third knob rises 0.0, 0.1, …
        // 0.7.
        for (int k = 0; k < 8; ++k) {
            int y = 57 + 42 * k;
            auto play = bmp("MixerPlay.png");
            add(std::make_unique<BZKickButton>(at(312, y, play, 2), nullptr, 0, play))
                ->setValue(k == 1 ? 1.0f : 0.0f);
            onOff(408, y, "MixerMute.png", k == 3);
            onOff(432, y, "MixerSolo.png", k == 5);
            knob(462, y, false, 1.0f);
            knob(500, y, false, 0.2f);
            knob(538, y, false, 0.1f * k);
            auto out = bmp("MixerOut.png");
            // The menu sits 19 px above its row and lists eight output pairs; setCurrent(k) makes
            // row k show entry k.
            auto* menu = add(std::make_unique<OptionMenu>(at(564, y - 19, out), nullptr, 0, out));
            for (const char* e : {"1-2", "3-4", "5-6", "7-8", "9-10", "11-12", "13-14", "15-16"})
                menu->addEntry(e);
            menu->setCurrent(k);
            menu->setFontColor(kText);
            menu->setFont(Font{"DejaVu Sans Condensed", 11, true});
        }
        auto skin = bmp("MappingSkin.png");
        // The mapping menu has tag 77 and two entries, and no current entry is set.
        auto* mapping = add(std::make_unique<OptionMenu>(at(663, 410, skin), nullptr, 77, skin));
        mapping->addEntry("Standard");
        mapping->addEntry("V-Drums");
        mapping->setFontColor({0x0D, 0x37, 0x4A});
        mapping->setFont(Font{"DejaVu Sans Condensed", 12, true});
    }
};

} // namespace

// Draws the whole layout into an 800x600 surface, saves it, and checks the corners and the rhythm
// rows.
TEST(Render, EditorLayoutDrawsOffScreen) {
    Layout layout;
    Surface target(800, 600);
    layout.frame.render(target);
    EXPECT_TRUE(target.writePng(KDR_BINARY_DIR "/gui_layout.png"));

    // Opaque everywhere: the background covers the window.
    EXPECT_EQ(target.pixel(0, 0).alpha, 255);
    EXPECT_EQ(target.pixel(799, 599).alpha, 255);
    // The lit rhythm row (index 2) glows amber, its unlit neighbour does not.
    double step = 526.0 / 36;
    auto row = [&](int i) { return target.pixel(5 + 60, 44 + 18 + int(step * i + step / 2)); };
    Color lit = row(2), unlit = row(4);
    // The lit row must beat the unlit row's red by over 60 and its own blue by over 40.
    EXPECT_GT(lit.red, unlit.red + 60);
    EXPECT_GT(lit.red, lit.blue + 40);
}

// The first collectDirty drains the full initial redraw. Afterwards each changed control reports
// its whole rect, in the order the views were added, not the order of the changes.
TEST(Render, ChangingARhythmRedrawsOnlyItsSwitch) {
    Layout layout;
    std::vector<Rect> dirty;
    layout.frame.collectDirty(dirty); // the first drawing covers everything
    dirty.clear();
    layout.rhythm->setValue(5 / 35.0f);
    layout.meter->setValue(0.9f);
    layout.frame.collectDirty(dirty);
    ASSERT_EQ(dirty.size(), 2u);
    // The meter's full rect comes from at() with its on bitmap; the second rect is the whole
    // rhythm switch, not just the rows that changed.
    EXPECT_EQ(dirty[0], Rect::fromSize(670, 140, 108, 8));
    EXPECT_EQ(dirty[1], Rect::fromSize(5, 44, 130, 564));
}
