// The controls of the editor's window: place, picture, tag, tooltip.
#include "audio/PluginAudioData.h"
#include "editor/BZDragLabel.h"
#include "editor/BZKickButton.h"
#include "editor/BZPlayingMarker.h"
#include "editor/CMemorySizeLabel.h"
#include "editor/CVerticalSwitchEx.h"
#include "editor/CommonEditor.h"
#include "editor/EditorHost.h"
#include "editor/EditorPictures.h"
#include "gui/AnimKnob.h"
#include "gui/Frame.h"
#include "gui/OnOffButton.h"
#include "gui/OptionMenu.h"
#include "gui/SplashScreen.h"
#include "gui/TextLabel.h"
#include "gui/VuMeter.h"

#include <cstdio>

using namespace bz::audio;
using namespace bz::gui;

namespace {

const Color kTextColor{0x66, 0xFF, 0xF6};
const Color kMenuTextColor{0x0D, 0x37, 0x4A};
const Font kNumberFont{"DejaVu Sans Mono", 11};
const Font kLabelFont{"DejaVu Sans Mono", 11};
const Font kMemoryFont{"Courier New", 12, false, true};
const Font kMenuFont{"DejaVu Sans Condensed", 11, true};
const Font kMappingFont{"DejaVu Sans Condensed", 12, true};

// Entry i is sent as i / 7 by valueChanged: "7-8", index 3, goes out as about 0.43.
const char* const kOutEntries[] = {"1-2", "3-4", "5-6", "7-8", "9-10", "11-12", "13-14", "15-16"};
const char* const kMixerTips[] = {"Play", "Mute", "Solo", "Velocity", "Reverb", "Volume", "Out"};

constexpr int kBigKnobFrames = 100;
constexpr int kSmallKnobFrames = 150;
// Meters span 40 dB; they fall 24 dB per second.
constexpr float kMeterFallPerSecond = 24.0f / 40.0f;

// The rectangle of one frame of `bitmap` at left, top.
Rect at(int left, int top, const BitmapPtr& bitmap, int frames = 1) {
    return Rect::fromSize(left, top, bitmap->width(), bitmap->frameHeight(frames));
}

// Every parameter at its default, for the value a control-click restores.
const PluginAudioData& defaults() {
    // Built at first use and kept for the program's life; bind reads every parameter's default
    // from it.
    static const PluginAudioData data;
    return data;
}

std::string integerText(float value) {
    char text[32];
    // "%2.0f" rounds to whole numbers, padded to two characters: 7.6 shows as " 8", 120 as "120".
    std::snprintf(text, sizeof text, "%2.0f", static_cast<double>(value));
    return text;
}

} // namespace

// Called by openOffScreen under the editor's mutex once frame and pictures are set; later
// additions draw over earlier ones, as the drag labels and the about picture rely on.
void CommonEditor::buildControls() {
    const EditorPictures& p = *pictures;
    Frame& f = *frame;

    // Files the control under its tag and, when parameterOfTag gives a parameter, under that index
    // too, so applyParameter and controlByTag reach it; each tag must lie below kTagCount.
    auto bind = [this](Control* control, int tag, const char* tip) {
        control->setTooltip(tip);
        // Pictures overlap where they draw nothing: each answers where it draws.
        if (const BitmapPtr& picture = control->background()) {
            const Rect& r = control->rect();
            control->setHitArea(picture->drawnBounds(r.height()).offset(r.left, r.top));
        }
        byTag[tag] = control;
        int index = parameterOfTag(tag);
        if (index >= 0) {
            byParam[index] = control;
            // Menus hold the entry's index, the others the normalised value.
            control->setDefaultValue(dynamic_cast<OptionMenu*>(control)
                                         ? static_cast<float>(defaults().getInt(index))
                                         : defaults().getValue(index));
        }
        return control;
    };
    auto knob = [&](int tag, int left, int top, bool big, const char* tip) {
        const BitmapPtr& b = big ? p.bigKnob : p.smallKnob;
        int frames = big ? kBigKnobFrames : kSmallKnobFrames;
        // f.add gives the knob to the frame and returns its pointer, which byTag and byParam hold
        // until close clears them.
        bind(f.add(std::make_unique<AnimKnob>(at(left, top, b, frames), this, tag, frames, b)), tag,
             tip);
    };
    auto onOff = [&](int tag, int left, int top, const BitmapPtr& b, const char* tip) {
        // Both button kinds take a two-frame picture, and at() sizes the control to one frame.
        bind(f.add(std::make_unique<OnOffButton>(at(left, top, b, 2), this, tag, b)), tag, tip);
    };
    auto kick = [&](int tag, int left, int top, const BitmapPtr& b, const char* tip) {
        bind(f.add(std::make_unique<BZKickButton>(at(left, top, b, 2), this, tag, b)), tag, tip);
    };
    auto track = [&](int tag, int left, int top, const BitmapPtr& b, int positions, int height,
                     int offset, const char* tip) {
        auto* sw = f.add(std::make_unique<CVerticalSwitchEx>(
            at(left, top, b, positions), this, tag, positions, b->frameHeight(positions), b));
        // The track lies inside the picture: for the variations 296 pixels from 10 below the top,
        // so 24 positions get about 12.3 pixels each.
        sw->setTrackHeight(height);
        sw->setTrackOffset(offset);
        sw->setPositions(positions);
        bind(sw, tag, tip);
    };
    // A number display of parameter `index`, drawn over its knob.
    auto number = [&](int index, int left, int top, float minimum, float maximum, bool integer) {
        // The display sits over its knob and has its mouse turned off below.
        auto* display =
            f.add(std::make_unique<ParamDisplay>(at(left, top, p.numberDisplay), p.numberDisplay));
        display->setMin(minimum);
        display->setMax(maximum);
        display->setFont(kNumberFont);
        display->setFontColor(kTextColor);
        display->setMouseEnabled(false);
        // Only the master volume keeps the display's own format; the others round through
        // integerText.
        if (integer)
            display->setFormatter(integerText);
        // Filed by parameter, not tag: applyParameter feeds it plainValue, a float for the master
        // volume and a whole number for the rest.
        numberDisplays[index] = display;
    };
    auto label = [&](int left, int top) {
        auto* text = f.add(std::make_unique<TextLabel>(at(left, top, p.textBack), "", p.textBack));
        text->setFont(kLabelFont);
        text->setFontColor(kTextColor);
        text->setMouseEnabled(false);
        return text;
    };

    // Master section and transport.
    knob(1, 699, 33, true, "Volume");
    number(kMasterVolume, 661, 39, 0, 100, false);
    onOff(2, 650, 222, p.onOff, "Internal Bpm On/Off");
    knob(3, 699, 187, true, "Internal Bpm");
    number(kBpm, 661, 195, 20, 320, true);
    onOff(4, 659, 64, p.playStop, "Play/Stop");
    onOff(5, 663, 280, p.sideStick, "Snare Side Stick");
    kick(6, 663, 316, p.accent, "Accent");

    // Variations and fills with their drag-out labels (on top of the tracks).
    track(7, 133, 55, p.varFill, 24, 296, 10, "Variations");
    track(8, 213, 55, p.varFill, 24, 296, 10, "Fills");
    variationDrag =
        f.add(std::make_unique<BZDragLabel>(at(125, 31, p.variations), p.variations, 0));
    fillDrag = f.add(std::make_unique<BZDragLabel>(at(206, 31, p.fills), p.fills, 1));
    // The folder is asked of the host at each use, not now, so a later change of folder is seen.
    for (BZDragLabel* drag : {variationDrag, fillDrag})
        drag->setDataFolder([this] { return host.dataFolder(); });
    // What plays, framed over the lists (they take no clicks).
    playingMarkers[1] =
        f.add(std::make_unique<BZPlayingMarker>(at(133, 55, p.varFill, 24), 10, 296.0 / 24, 4, 46));
    playingMarkers[2] =
        f.add(std::make_unique<BZPlayingMarker>(at(213, 55, p.varFill, 24), 10, 296.0 / 24, 4, 46));
    onOff(9, 166, 361, p.link, "Fill follows variation");
    // valueChanged puts this button back off unless the engine runs, and applyReports turns it off
    // when a fill-ended report arrives.
    onOff(10, 663, 352, p.fill, "Fill");

    // Humanize, reverb, limiter.
    knob(11, 318, 509, true, "Humanize Percent");
    number(kHumanize, 347, 501, 0, 100, true);
    knob(12, 514, 509, true, "Reverb");
    number(kReverb, 543, 501, 0, 100, true);
    knob(13, 416, 509, true, "Limiter");
    number(kLimiter, 446, 501, 0, 100, true);
    onOff(14, 435, 482, p.limiter, "Limiter On/Off");
    knob(15, 494, 515, false, "Make Up");

    // Output levels.
    for (int side = 0; side < 2; ++side) {
        auto* meter =
            f.add(std::make_unique<VuMeter>(at(670, 140 + 24 * side, p.vuOn), p.vuOn, p.vuOff, 48,
                                            VuMeter::Orientation::kHorizontal));
        // 0.6 of the meter's span per second: a full reading drops to nothing in about 1.7
        // seconds.
        meter->setFallPerSecond(kMeterFallPerSecond);
        meter->setTooltip("Vu Meter");
        meters[side] = meter;
    }

    // Rhythm and kit.
    track(16, 5, 44, p.rhythm, 36, 526, 18, "Rhythm");
    playingMarkers[0] =
        f.add(std::make_unique<BZPlayingMarker>(at(5, 44, p.rhythm, 36), 18, 526.0 / 36, 3, 101));
    onOff(17, 113, 447, p.naturalProcessed, "Natural / Processed");
    // Six positions give values 0, 0.2, ... 1.0, the steps of group / kKitSteps that the kit link
    // sends.
    track(18, 159, 434, p.kit, 6, 150, 14, "Instrument Setup");
    onOff(19, 99, 543, p.link, "Kit follows rhythm");

    // Texts.
    tempoRangeLabel = label(355, 411);
    // Starts from memoryString, which outlives the window, so a reopened editor shows the last
    // size known.
    memoryLabel = f.add(
        std::make_unique<CMemorySizeLabel>(at(469, 411, p.textBack), memoryString, p.textBack));
    memoryLabel->setFont(kMemoryFont);
    memoryLabel->setMouseEnabled(false);
    memoryLabel->startTimer(500);
    tempoLabel = label(355, 447);
    timeSignatureLabel = label(469, 447);

    // Mixer: one row per instrument.
    for (int k = 0; k < 8; ++k) {
        const int y = 57 + 42 * k;
        const int tag = 21 + 7 * k;
        kick(tag, 312, y, p.mixerPlay, kMixerTips[0]);
        onOff(tag + 1, 408, y, p.mixerMute, kMixerTips[1]);
        onOff(tag + 2, 432, y, p.mixerSolo, kMixerTips[2]);
        knob(tag + 3, 462, y, false, kMixerTips[3]);
        knob(tag + 4, 500, y, false, kMixerTips[4]);
        knob(tag + 5, 538, y, false, kMixerTips[5]);
        auto* out = f.add(
            std::make_unique<OptionMenu>(at(564, y - 19, p.mixerOut), this, tag + 6, p.mixerOut));
        for (const char* entry : kOutEntries)
            out->addEntry(entry);
        out->setFont(kMenuFont);
        out->setFontColor(kTextColor);
        // bind sets the menu's default as an entry index, from the parameter's whole-number
        // default.
        bind(out, tag + 6, kMixerTips[6]);
    }

    // Key map.
    auto* mapping =
        f.add(std::make_unique<OptionMenu>(at(663, 410, p.mapping), this, kMappingTag, p.mapping));
    mapping->addEntry("Standard");
    mapping->addEntry("V-Drums");
    mapping->setFont(kMappingFont);
    mapping->setFontColor(kMenuTextColor);
    bind(mapping, kMappingTag, "Midi Mapping");

    // The about picture comes last: shown, it covers everything.
    byTag[20] = f.add(
        std::make_unique<SplashScreen>(Rect{674, 554, 764, 584}, this, 20, p.about, Point{252, 2}));
}
