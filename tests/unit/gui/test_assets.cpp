#include "gui/Assets.h"

#include <gtest/gtest.h>

#include <utility>

#include <cairo.h>

#include <cstring>

using bz::gui::Assets;

// Every picture the editor lays out, with the size of one frame and the
// number of frames stacked in it.
TEST(Assets, EveryPictureHasItsFrameSizeAndCount) {
    struct Expected {
        const char* name;
        int width, height, frames;
    };
    const Expected table[] = {
        {"Background.png", 800, 600, 1},
        {"BigKnob.png", 100, 100, 100},
        {"SmallKnob.png", 23, 23, 150},
        {"NumberDisplay.png", 42, 18, 1},
        {"OnOff2.png", 66, 61, 2},
        {"PlayStop.png", 50, 56, 2},
        {"ButtonSnareSideStick.png", 115, 48, 2},
        {"ButtonAccent.png", 115, 48, 2},
        {"ButtonFill.png", 115, 48, 2},
        {"ButtonLink.png", 60, 60, 2},
        {"LimiterOnOff.png", 16, 17, 2},
        {"NaturalProcessed.png", 65, 35, 2},
        {"VarFillSlider.png", 50, 326, 24},
        {"RhythmSlider.png", 130, 564, 36},
        {"InstSlider.png", 125, 171, 6},
        {"Variations.png", 68, 29, 1},
        {"Fills.png", 68, 29, 1},
        {"VuMeterOn2.png", 108, 8, 1},
        {"VuMeterOff2.png", 108, 8, 1},
        {"BackRangeMemory.png", 104, 18, 1},
        {"About.png", 296, 575, 1},
        {"MixerPlay.png", 22, 22, 2},
        {"MixerMute.png", 24, 23, 2},
        {"MixerSolo.png", 24, 23, 2},
        {"MixerOut.png", 65, 56, 1},
        {"MappingSkin.png", 115, 48, 1},
    };
    // Each picture also drawn at twice the density, the same size in units.
    // (A strip too tall for one image has its 2x frames in parts.)
    std::size_t single = 0, twice = 0;
    for (const std::string& name : Assets::names()) {
        single += name.find('@') == std::string::npos;
        twice += name.size() > 7 && name.compare(name.size() - 7, 7, "@2x.png") == 0;
    }
    EXPECT_EQ(single, std::size(table));
    EXPECT_EQ(twice, std::size(table));
    for (const auto& e : table) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(e.name) + " x" + std::to_string(scale));
            auto bitmap = Assets::loadBitmap(e.name, scale);
            EXPECT_EQ(bitmap->scale(), scale);
            EXPECT_EQ(bitmap->width(), e.width);
            EXPECT_EQ(bitmap->height(), e.height * e.frames);
            EXPECT_EQ(bitmap->frameHeight(e.frames), e.height);
        }
    }
}

TEST(Assets, PicturesForHighDensityScreensDrawTheSameShapes) {
    // Where a control answers the mouse comes out the same at both densities,
    // also for the rhythm strip whose 2x frames come in parts (text may run a
    // pixel or two wider).
    for (auto [name, frames] : {std::pair{"BigKnob.png", 100}, std::pair{"RhythmSlider.png", 36},
                                std::pair{"ButtonLink.png", 2}}) {
        auto single = Assets::loadBitmap(name, 1);
        auto twice = Assets::loadBitmap(name, 2);
        bz::gui::Rect a = single->drawnBounds(single->frameHeight(frames));
        bz::gui::Rect b = twice->drawnBounds(twice->frameHeight(frames));
        EXPECT_NEAR(a.left, b.left, 2) << name;
        EXPECT_NEAR(a.top, b.top, 2) << name;
        EXPECT_NEAR(a.right, b.right, 2) << name;
        EXPECT_NEAR(a.bottom, b.bottom, 2) << name;
    }
}

TEST(Assets, UnknownOrBrokenPicturesThrow) {
    EXPECT_EQ(Assets::find("Nope.png"), nullptr);
    EXPECT_THROW(Assets::loadBitmap("Nope.png"), std::runtime_error);
    const unsigned char notPng[] = {1, 2, 3, 4, 5};
    EXPECT_THROW(bz::gui::Bitmap::fromPng(notPng, sizeof notPng, "junk"), std::runtime_error);
}

// Two-frame switches must look different when lit; strips must light
// exactly the selected row.
TEST(Assets, LitAndUnlitFramesDiffer) {
    for (const char* name :
         {"OnOff2.png", "PlayStop.png", "ButtonAccent.png", "ButtonLink.png", "LimiterOnOff.png",
          "NaturalProcessed.png", "MixerPlay.png", "MixerMute.png", "MixerSolo.png",
          "RhythmSlider.png", "VarFillSlider.png", "InstSlider.png"}) {
        SCOPED_TRACE(name);
        auto bitmap = Assets::loadBitmap(name);
        cairo_surface_t* s = bitmap->surface();
        cairo_surface_flush(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int frameBytes = stride * (name[0] == 'R'   ? 564
                                   : name[0] == 'V' ? 326
                                   : name[0] == 'I' ? 171
                                                    : bitmap->height() / 2);
        EXPECT_NE(0, std::memcmp(data, data + frameBytes, frameBytes));
    }
}
