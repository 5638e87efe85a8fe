#pragma once
// The editor's pictures, decoded from the PNGs built into the plug-in. They
// are decoded when a window first opens, not when a plug-in is made (most
// instances never show their window), and one set serves every editor of
// the process while any of them holds it.
#include "gui/Assets.h"

#include <boost/shared_ptr.hpp>

struct EditorPictures {
    // The set in use, or a newly decoded one. Throws std::runtime_error when
    // a picture is missing. GUI thread (any thread is safe).
    static boost::shared_ptr<const EditorPictures> shared();

    bz::gui::BitmapPtr background = bz::gui::Assets::loadBitmap("Background.png");
    bz::gui::BitmapPtr bigKnob = bz::gui::Assets::loadBitmap("BigKnob.png");
    bz::gui::BitmapPtr smallKnob = bz::gui::Assets::loadBitmap("SmallKnob.png");
    bz::gui::BitmapPtr numberDisplay = bz::gui::Assets::loadBitmap("NumberDisplay.png");
    bz::gui::BitmapPtr onOff = bz::gui::Assets::loadBitmap("OnOff2.png");
    bz::gui::BitmapPtr playStop = bz::gui::Assets::loadBitmap("PlayStop.png");
    bz::gui::BitmapPtr sideStick = bz::gui::Assets::loadBitmap("ButtonSnareSideStick.png");
    bz::gui::BitmapPtr accent = bz::gui::Assets::loadBitmap("ButtonAccent.png");
    bz::gui::BitmapPtr fill = bz::gui::Assets::loadBitmap("ButtonFill.png");
    bz::gui::BitmapPtr link = bz::gui::Assets::loadBitmap("ButtonLink.png");
    bz::gui::BitmapPtr limiter = bz::gui::Assets::loadBitmap("LimiterOnOff.png");
    bz::gui::BitmapPtr naturalProcessed = bz::gui::Assets::loadBitmap("NaturalProcessed.png");
    bz::gui::BitmapPtr varFill = bz::gui::Assets::loadBitmap("VarFillSlider.png");
    bz::gui::BitmapPtr rhythm = bz::gui::Assets::loadBitmap("RhythmSlider.png");
    bz::gui::BitmapPtr kit = bz::gui::Assets::loadBitmap("InstSlider.png");
    bz::gui::BitmapPtr variations = bz::gui::Assets::loadBitmap("Variations.png");
    bz::gui::BitmapPtr fills = bz::gui::Assets::loadBitmap("Fills.png");
    bz::gui::BitmapPtr vuOn = bz::gui::Assets::loadBitmap("VuMeterOn2.png");
    bz::gui::BitmapPtr vuOff = bz::gui::Assets::loadBitmap("VuMeterOff2.png");
    bz::gui::BitmapPtr textBack = bz::gui::Assets::loadBitmap("BackRangeMemory.png");
    bz::gui::BitmapPtr about = bz::gui::Assets::loadBitmap("About.png");
    bz::gui::BitmapPtr mixerPlay = bz::gui::Assets::loadBitmap("MixerPlay.png");
    bz::gui::BitmapPtr mixerMute = bz::gui::Assets::loadBitmap("MixerMute.png");
    bz::gui::BitmapPtr mixerSolo = bz::gui::Assets::loadBitmap("MixerSolo.png");
    bz::gui::BitmapPtr mixerOut = bz::gui::Assets::loadBitmap("MixerOut.png");
    bz::gui::BitmapPtr mapping = bz::gui::Assets::loadBitmap("MappingSkin.png");
};
