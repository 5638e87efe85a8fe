#include "editor/CommonEditor.h"

#include "audio/PluginAudioData.h"
#include "editor/BZDragLabel.h"
#include "editor/BZPlayingMarker.h"
#include "editor/CMemorySizeLabel.h"
#include "editor/EditorCatalogue.h"
#include "editor/EditorHost.h"
#include "editor/EditorPictures.h"
#include "editor/ReportTexts.h"
#include "gui/AnimKnob.h"
#include "gui/Frame.h"
#include "gui/OptionMenu.h"
#include "gui/TextLabel.h"
#include "gui/Timer.h"
#include "gui/VuMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

using namespace bz::audio;
using namespace bz::gui;
using namespace biz::brenzo::util;

namespace {

// Index of the first mixer parameter and the first mixer tag; a mixer row has
// seven of each (play, mute, solo, velocity, reverb, volume, output pair).
constexpr int kMixerFirstParam = kFirstInstrumentParam;
constexpr int kMixerFirstTag = 21;
constexpr int kMixerColumns = kInstrumentParamCount;
constexpr int kMixerRows = kInstrumentCount;
constexpr int kOutColumn = kOffsetOut;
constexpr float kOutSteps = 7.0f;
constexpr float kSwitchOn = 0.9f;
constexpr int kHostIdlePeriodMs = 100;
// How long the rhythm list rests before a linked kit follows it.
constexpr int kKitFollowRestMs = 250;

// Tag -> parameter for the tags outside the mixer.
constexpr int kTagParam[] = {
    -1,                // 0: none
    kMasterVolume,     // 1 "Volume"
    kInternalBpm,      // 2 "Internal Bpm On/Off"
    kBpm,              // 3 "Internal Bpm"
    kPlay,             // 4 "Play/Stop"
    kSnareSideStick,   // 5 "Snare Side Stick"
    kAccent,           // 6 "Accent"
    kSubRhythm,        // 7 "Variations"
    kSubAttack,        // 8 "Fills"
    kLinkVarFill,      // 9 "Link" of variation and fill
    kFill,             // 10 "Fill"
    kHumanize,         // 11 "Humanize Percent"
    kReverb,           // 12 "Reverb"
    kLimiter,          // 13 "Limiter"
    kLimiterOnOff,     // 14 "Limiter On/Off"
    kMakeUp,           // 15 "Make Up"
    kRhythm,           // 16 "Rhythm"
    kNaturalProcessed, // 17 "Natural / Processed"
    kInstrument,       // 18 "Instrument Setup"
    kLinkRhythmInst,   // 19 "Link" of rhythm and kit
    -1,                // 20 about picture
};
// Tags of the controls the editor treats apart.
constexpr int kVariationsTag = 7;
constexpr int kFillsTag = 8;
constexpr int kLinkVarFillTag = 9;
constexpr int kFillTag = 10;
constexpr int kRhythmTag = 16;
constexpr int kLinkRhythmKitTag = 19;
// The kit parameter's last step: a rhythm's group picks its kit at group / kKitSteps.
constexpr double kKitSteps = 5.0;

} // namespace

CommonEditor::CommonEditor(EditorHost& host) : host(host) {}

CommonEditor::~CommonEditor() {
    close();
}

int CommonEditor::chooseScale() const {
    if (hostScale > 0.0f)
        return hostScale >= 1.5f ? 2 : 1;
    // Asked once: hosts may ask for the rectangle often.
    if (desktop == 0)
        desktop = desktopScale();
    return desktop;
}

bool CommonEditor::getRect(Rect** rect) {
    if (rect == nullptr)
        return false;
    if (!frame)
        scale = chooseScale();
    windowRect = Rect::fromSize(0, 0, kWidth * scale, kHeight * scale);
    *rect = &windowRect;
    return true;
}

int CommonEditor::parameterOfTag(int tag) {
    if (tag >= 0 && tag < static_cast<int>(std::size(kTagParam)))
        return kTagParam[tag];
    if (tag >= kMixerFirstTag && tag < kMixerFirstTag + kMixerRows * kMixerColumns)
        return tag - kMixerFirstTag + kMixerFirstParam;
    if (tag == kMappingTag)
        return kMapping;
    return -1;
}

bool CommonEditor::open(void* ptr) {
    close();
    scale = chooseScale();
    try {
        openOffScreen();
        frame->setScale(scale);
        frame->open(ptr);
    } catch (const std::exception&) {
        close();
        return false;
    }
    return true;
}

void CommonEditor::openOffScreen() {
    if (frame)
        return;
    // Decoded at the first opening; kept until the editor goes.
    if (!pictures || pictures->scale != scale)
        pictures = EditorPictures::shared(scale);
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        frame =
            std::make_unique<Frame>(Rect::fromSize(0, 0, kWidth, kHeight), pictures->background);
        frame->setTooltipsEnabled(true, 1000);
        frame->setDrawMutex(&mutex);
        buildControls();
        // Whatever setParameter stored before is in the controls already.
        for (auto& flag : pendingFlag)
            flag.store(false, std::memory_order_relaxed);
        for (int index = 0; index < kParamCount; ++index)
            applyParameter(index, host.parameters().getValue(index));
        tempoLabel->setText(tempoString);
        memoryLabel->setText(memoryString);
    }
    connectReports(true);
}

void CommonEditor::close() {
    if (!frame)
        return;
    connectReports(false);
    // A gesture in progress ends with the window: the host sees every edit
    // it was told of end, and a held button lets go.
    frame->endGesture();
    for (Control* control : byTag)
        while (control && control->isEditing())
            control->endEdit();
    kitFollowPending = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        byTag.fill(nullptr);
        byParam.fill(nullptr);
        numberDisplays.fill(nullptr);
        variationDrag = fillDrag = nullptr;
        tempoRangeLabel = timeSignatureLabel = tempoLabel = nullptr;
        memoryLabel = nullptr;
        meters[0] = meters[1] = nullptr;
        for (auto*& marker : playingMarkers)
            marker = nullptr;
        frame.reset();
    }
}

bool CommonEditor::isOpen() {
    return frame != nullptr;
}

void CommonEditor::connectReports(bool connect) {
    reportsOn.store(connect, std::memory_order_release);
    // Waits for a report in progress, so no report reaches this editor after
    // close.
    host.subscribe(connect ? this : nullptr);
    // The memory label starts from what is loaded now, not from the next change.
    if (connect)
        onEvent(kEventMemory, 0,
                static_cast<int>(std::min<std::uint64_t>(host.memoryInUse(), INT32_MAX)));
}

bool CommonEditor::engineRunning() const {
    return host.running();
}

void CommonEditor::idle() {
    // A host may call idle again from inside its audioMasterIdle answer.
    if (!frame || inIdle)
        return;
    inIdle = true;
    applyPending();
    refreshStatus();
    frame->idle();
    if (frame)
        followRhythmWithKit();
    TimeMs now = nowMs();
    if (frame && now - lastHostIdle >= static_cast<TimeMs>(kHostIdlePeriodMs)) {
        lastHostIdle = now;
        host.hostIdle();
    }
    inIdle = false;
}

void CommonEditor::setParameter(std::int32_t index, float value) {
    if (index < 0 || index >= kParamCount)
        return;
    pendingValue[index].store(value, std::memory_order_relaxed);
    pendingFlag[index].store(true, std::memory_order_release);
}

void CommonEditor::applyPending() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    for (int index = 0; index < kParamCount && frame; ++index)
        if (pendingFlag[index].exchange(false, std::memory_order_acquire))
            applyParameter(index, pendingValue[index].load(std::memory_order_relaxed));
    if (frame)
        applyReports();
}

float CommonEditor::plainValue(int index) const {
    PluginAudioData& parameters = host.parameters();
    return index == kMasterVolume ? parameters.getFloat(index)
                                  : static_cast<float>(parameters.getInt(index));
}

int CommonEditor::intValue(int index) const {
    return host.parameters().getInt(index);
}

float CommonEditor::switchValue(int tag) const {
    Control* control = controlByTag(tag);
    return control ? control->value() : 0.0f;
}

Control* CommonEditor::controlByTag(int tag) const {
    return tag >= 0 && tag < static_cast<int>(byTag.size()) ? byTag[tag] : nullptr;
}

void CommonEditor::applyParameter(int index, float value) {
    Control* control = byParam[index];
    if (index == kRhythm) {
        int rhythm = intValue(kRhythm);
        const bz::RhythmInfo& info = editorRhythm(rhythm);
        tempoRangeLabel->setText(info.tempoRange);
        timeSignatureLabel->setText(info.timeSignature);
        variationDrag->setRhythm(rhythm);
        fillDrag->setRhythm(rhythm);
        control->setValue(value);
        return;
    }
    if (index == kSubRhythm)
        variationDrag->setPattern(intValue(kSubRhythm));
    if (index == kSubAttack)
        fillDrag->setPattern(intValue(kSubAttack));
    if (ParamDisplay* display = numberDisplays[index])
        display->setValue(plainValue(index));
    if (control == nullptr)
        return;
    if (auto* menu = dynamic_cast<OptionMenu*>(control))
        menu->setCurrent(intValue(index));
    else
        control->setValue(value);
    showValueInTooltip(index);
}

void CommonEditor::refreshStatus() {
    if (!frame)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const EditorStatus status = host.status();
    const bool running = host.running();

    // The tempo that plays, and where it comes from.
    if (intValue(kInternalBpm) != 0)
        tempoLabel->setText(tempoText(plainValue(kBpm)) + " INT");
    else
        tempoLabel->setText(tempoString + " HOST");

    // The time signature; while playing with the bar and beat.
    std::string signature = editorRhythm(intValue(kRhythm)).timeSignature;
    const double position = status.beatPosition;
    if (running && position >= 0.0) {
        double bar = status.barBeats;
        if (!(bar > 0.0))
            bar = 4.0;
        const double bars = std::floor(position / bar);
        const int beat = static_cast<int>(std::floor(position - bars * bar)) + 1;
        signature = signature.substr(0, signature.find(' ')) + "  " +
                    std::to_string(static_cast<long long>(bars) + 1) + "." + std::to_string(beat);
    }
    timeSignatureLabel->setText(signature);

    // What plays, framed, apart from the lit choice waiting for the bar end.
    const bool known = running && status.playingKnown;
    playingMarkers[0]->setPlaying(known ? status.rhythm : -1);
    playingMarkers[1]->setPlaying(known && !status.fill ? status.pattern : -1);
    playingMarkers[2]->setPlaying(known && status.fill ? status.pattern : -1);

    // While a kit loads: its keys done and the memory so far.
    if (status.loading)
        memoryLabel->setText(loadingText(status.keysDone, status.keySlots,
                                         static_cast<std::int64_t>(status.loadingBytes)));
    else
        memoryLabel->setText(memoryString);
}

void CommonEditor::showValueInTooltip(int index) {
    // Knobs tell their parameter and value: "Snare Reverb: 40 %".
    auto* knob = dynamic_cast<AnimKnob*>(byParam[index]);
    if (knob == nullptr)
        return;
    PluginAudioData& parameters = host.parameters();
    const std::string label = parameters.getLabel(index);
    std::string value = parameters.getDisplay(index);
    if (label == "Percent") {
        value += " %";
    } else if (label == "Bpm") {
        value += " BPM";
    } else if (label == "db") {
        // Volumes are linear gains: shown as the level they give.
        char text[32];
        float gain = parameters.getValue(index);
        if (gain > 0.0f)
            std::snprintf(text, sizeof text, "%.1f dB", 20.0 * std::log10(gain));
        else
            std::snprintf(text, sizeof text, "-inf dB");
        value = text;
    }
    knob->setTooltip(parameters.getName(index) + ": " + value);
}

void CommonEditor::applyReports() {
    if (meterNews.exchange(false, std::memory_order_acquire))
        for (int side = 0; side < 2; ++side)
            meters[side]->setValue(meterLevel[side].load(std::memory_order_relaxed));
    if (tempoNews.exchange(false, std::memory_order_acquire)) {
        tempoString = tempoText(tempoValue.load(std::memory_order_relaxed));
        tempoLabel->setText(tempoString);
    }
    if (memoryNews.exchange(false, std::memory_order_acquire)) {
        memoryString = memoryText(memoryBytes.load(std::memory_order_relaxed));
        memoryLabel->setText(memoryString);
    }
    // The fill has ended: the button goes out, and the host learns that it
    // is up, so that the next press is a new one.
    if (fillEnded.exchange(false, std::memory_order_acquire)) {
        byTag[kFillTag]->setValue(0.0f);
        automate(kFill, 0.0f);
    }
}

void CommonEditor::onEvent(int type, int index, double value) {
    if (!reportsOn.load(std::memory_order_acquire))
        return;
    if (type == kEventMeter && (index == 0 || index == 1)) {
        meterLevel[index].store(static_cast<float>(value), std::memory_order_relaxed);
        meterNews.store(true, std::memory_order_release);
    } else if (type == kEventTempo) {
        tempoValue.store(value, std::memory_order_relaxed);
        tempoNews.store(true, std::memory_order_release);
    }
}

void CommonEditor::onEvent(int type, int index, int value) {
    if (!reportsOn.load(std::memory_order_acquire))
        return;
    if (type == kEventFillEnded && index == 0 && value == 0) {
        fillEnded.store(true, std::memory_order_release);
    } else if (type == kEventMemory && index == 0) {
        memoryBytes.store(value, std::memory_order_relaxed);
        memoryNews.store(true, std::memory_order_release);
    }
}

void CommonEditor::automate(int index, float value) {
    host.automate(index, value);
}

void CommonEditor::automateLinked(int index, float value) {
    // A value that follows another is an edit of its own for the host.
    host.beginEdit(index);
    automate(index, value);
    host.endEdit(index);
}

void CommonEditor::valueChanged(Control* control) {
    const int tag = control->tag();
    const float value = control->value();
    switch (tag) {
    case kVariationsTag: // with the link on, the fill follows first
        if (switchValue(kLinkVarFillTag) > kSwitchOn)
            automateLinked(kSubAttack, value);
        automate(kSubRhythm, value);
        return;
    case kFillsTag: // with the link on, the variation follows first
        if (switchValue(kLinkVarFillTag) > kSwitchOn)
            automateLinked(kSubRhythm, value);
        automate(kSubAttack, value);
        return;
    case kLinkVarFillTag: // turning the link on brings the fill to the variation
        if (value > kSwitchOn)
            automateLinked(kSubAttack, switchValue(kVariationsTag));
        automate(kLinkVarFill, value);
        return;
    case kFillTag: // a fill only while the rhythm runs
        if (engineRunning()) {
            automate(kFill, value);
        } else {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            control->setValue(0.0f);
            control->invalid();
        }
        return;
    case kRhythmTag: // with the link on, the kit follows once the rhythm rests
        automate(kRhythm, value);
        if (switchValue(kLinkRhythmKitTag) > kSwitchOn) {
            kitFollowPending = true;
            kitFollowAt = nowMs() + kKitFollowRestMs;
        }
        return;
    case kLinkRhythmKitTag: // turning the link on brings the kit to the rhythm's
        automate(kLinkRhythmInst, value);
        if (value > kSwitchOn)
            automateLinked(kInstrument,
                           static_cast<float>(editorRhythm(intValue(kRhythm)).group / kKitSteps));
        return;
    default:
        break;
    }
    int index = parameterOfTag(tag);
    if (index < 0)
        return;
    if (tag >= kMixerFirstTag && (tag - kMixerFirstTag) % kMixerColumns == kOutColumn)
        automate(index,
                 static_cast<float>(static_cast<OptionMenu*>(control)->currentIndex()) / kOutSteps);
    else
        automate(index, value);
    showValueInTooltip(index);
}

void CommonEditor::followRhythmWithKit() {
    // Only once the user has let go of the rhythm list and it has rested, so
    // that a run of wheel notches or a drag asks for one kit, not one per step.
    Control* rhythm = byTag[kRhythmTag];
    if (!kitFollowPending || nowMs() < kitFollowAt || (rhythm && rhythm->isEditing()))
        return;
    kitFollowPending = false;
    if (switchValue(kLinkRhythmKitTag) > kSwitchOn)
        automateLinked(kInstrument,
                       static_cast<float>(editorRhythm(intValue(kRhythm)).group / kKitSteps));
}

void CommonEditor::controlBeginEdit(Control* control) {
    int index = parameterOfTag(control->tag());
    if (index >= 0)
        host.beginEdit(index);
}

void CommonEditor::controlEndEdit(Control* control) {
    int index = parameterOfTag(control->tag());
    if (index >= 0)
        host.endEdit(index);
}

std::string CommonEditor::getTempoText() const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return tempoString;
}

std::string CommonEditor::getMemoryText() const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return memoryString;
}

std::string CommonEditor::getTempoRangeText() const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return tempoRangeLabel ? tempoRangeLabel->text() : std::string();
}

std::string CommonEditor::getTimeSignatureText() const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return timeSignatureLabel ? timeSignatureLabel->text() : std::string();
}
