#pragma once
// The editor's pictures, decoded from the PNGs built into the plug-in. They
// are decoded when a window first opens, not when a plug-in is made (most
// instances never show their window), and one set serves every editor of
// the process while any of them holds it.
#include "gui/Assets.h"

#include <boost/shared_ptr.hpp>

struct EditorPictures {
    // The set in use at `scale` (1, or 2 for high-density screens), or a
    // newly decoded one. Throws std::runtime_error when a picture is missing.
    // GUI thread (any thread is safe).
    static boost::shared_ptr<const EditorPictures> shared(int scale);

    explicit EditorPictures(int scale) : scale(scale) {}

    const int scale;

    bz::gui::BitmapPtr background = bz::gui::Assets::loadBitmap("Background.png", scale);
    bz::gui::BitmapPtr bigKnob = bz::gui::Assets::loadBitmap("BigKnob.png", scale);
    bz::gui::BitmapPtr smallKnob = bz::gui::Assets::loadBitmap("SmallKnob.png", scale);
    bz::gui::BitmapPtr numberDisplay = bz::gui::Assets::loadBitmap("NumberDisplay.png", scale);
    bz::gui::BitmapPtr onOff = bz::gui::Assets::loadBitmap("OnOff2.png", scale);
    bz::gui::BitmapPtr playStop = bz::gui::Assets::loadBitmap("PlayStop.png", scale);
    bz::gui::BitmapPtr sideStick = bz::gui::Assets::loadBitmap("ButtonSnareSideStick.png", scale);
    bz::gui::BitmapPtr accent = bz::gui::Assets::loadBitmap("ButtonAccent.png", scale);
    bz::gui::BitmapPtr fill = bz::gui::Assets::loadBitmap("ButtonFill.png", scale);
    bz::gui::BitmapPtr link = bz::gui::Assets::loadBitmap("ButtonLink.png", scale);
    bz::gui::BitmapPtr limiter = bz::gui::Assets::loadBitmap("LimiterOnOff.png", scale);
    bz::gui::BitmapPtr naturalProcessed =
        bz::gui::Assets::loadBitmap("NaturalProcessed.png", scale);
    bz::gui::BitmapPtr varFill = bz::gui::Assets::loadBitmap("VarFillSlider.png", scale);
    bz::gui::BitmapPtr rhythm = bz::gui::Assets::loadBitmap("RhythmSlider.png", scale);
    bz::gui::BitmapPtr kit = bz::gui::Assets::loadBitmap("InstSlider.png", scale);
    bz::gui::BitmapPtr variations = bz::gui::Assets::loadBitmap("Variations.png", scale);
    bz::gui::BitmapPtr fills = bz::gui::Assets::loadBitmap("Fills.png", scale);
    bz::gui::BitmapPtr vuOn = bz::gui::Assets::loadBitmap("VuMeterOn2.png", scale);
    bz::gui::BitmapPtr vuOff = bz::gui::Assets::loadBitmap("VuMeterOff2.png", scale);
    bz::gui::BitmapPtr textBack = bz::gui::Assets::loadBitmap("BackRangeMemory.png", scale);
    bz::gui::BitmapPtr about = bz::gui::Assets::loadBitmap("About.png", scale);
    bz::gui::BitmapPtr mixerPlay = bz::gui::Assets::loadBitmap("MixerPlay.png", scale);
    bz::gui::BitmapPtr mixerMute = bz::gui::Assets::loadBitmap("MixerMute.png", scale);
    bz::gui::BitmapPtr mixerSolo = bz::gui::Assets::loadBitmap("MixerSolo.png", scale);
    bz::gui::BitmapPtr mixerOut = bz::gui::Assets::loadBitmap("MixerOut.png", scale);
    bz::gui::BitmapPtr mapping = bz::gui::Assets::loadBitmap("MappingSkin.png", scale);
};
