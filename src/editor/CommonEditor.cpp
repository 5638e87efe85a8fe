#include "editor/CommonEditor.h"

#include "audio/PluginAudioData.h"
#include "data/DataLoad.h"
#include "editor/BZDragLabel.h"
#include "editor/BZPlayingMarker.h"
#include "editor/CMemorySizeLabel.h"
#include "editor/EditorCatalogue.h"
#include "editor/EditorPictures.h"
#include "editor/ReportTexts.h"
#include "engine/KitLoadProgress.h"
#include "engine/PatternPlayer.h"
#include "engine/PluginProcess.h"
#include "gui/AnimKnob.h"
#include "gui/Frame.h"
#include "kit/SetupDataLocal.h"
#include "gui/OptionMenu.h"
#include "gui/TextLabel.h"
#include "gui/Timer.h"
#include "gui/VuMeter.h"
#include "shell/VstEffect.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace bz::gui;

namespace {

// Index of the first mixer parameter and the first mixer tag; a mixer row has
// seven of each (play, mute, solo, velocity, reverb, volume, output pair).
constexpr int kMixerFirstParam = 20;
constexpr int kMixerFirstTag = 21;
constexpr int kMixerColumns = 7;
constexpr int kMixerRows = 8;
constexpr int kOutColumn = 6;
constexpr float kOutSteps = 7.0f;
constexpr float kSwitchOn = 0.9f;
constexpr int kHostIdlePeriodMs = 100;
// How long the rhythm list rests before a linked kit follows it.
constexpr int kKitFollowRestMs = 250;

// Tag -> parameter for the tags outside the mixer.
constexpr int kTagParam[] = {
    -1, // 0: none
    4,  // 1 "Volume"
    5,  // 2 "Internal Bpm On/Off"
    6,  // 3 "Internal Bpm"
    7,  // 4 "Play/Stop"
    8,  // 5 "Snare Side Stick"
    9,  // 6 "Accent"
    2,  // 7 "Variations"
    3,  // 8 "Fills"
    16, // 9 "Link" of variation and fill
    10, // 10 "Fill"
    11, // 11 "Humanize Percent"
    15, // 12 "Reverb"
    12, // 13 "Limiter"
    13, // 14 "Limiter On/Off"
    14, // 15 "Make Up"
    0,  // 16 "Rhythm"
    19, // 17 "Natural / Processed"
    1,  // 18 "Instrument Setup"
    17, // 19 "Link" of rhythm and kit
    -1, // 20 about picture
};
constexpr int kMappingTag = 77;
constexpr int kMappingParam = 76;

} // namespace

CommonEditor::CommonEditor(VstEffect* effect)
    : AEffEditor(effect), vstEffect(effect) {
    if (effect == nullptr)
        throw std::invalid_argument("CommonEditor needs its effect");
    audioData = effect->getEngine()->getAudioData();
}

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

bool CommonEditor::getRect(ERect** rect) {
    if (rect == nullptr)
        return false;
    if (!frame)
        scale = chooseScale();
    windowRect = ERect{0, 0, static_cast<std::int16_t>(kHeight * scale),
                       static_cast<std::int16_t>(kWidth * scale)};
    *rect = &windowRect;
    return true;
}

int CommonEditor::parameterOfTag(int tag) {
    if (tag >= 0 && tag < static_cast<int>(std::size(kTagParam)))
        return kTagParam[tag];
    if (tag >= kMixerFirstTag && tag < kMixerFirstTag + kMixerRows * kMixerColumns)
        return tag - kMixerFirstTag + kMixerFirstParam;
    if (tag == kMappingTag)
        return kMappingParam;
    return -1;
}

bool CommonEditor::open(void* ptr) {
    close();
    AEffEditor::open(ptr);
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
            applyParameter(index, audioData->getValue(index));
        tempoLabel->setText(tempoString);
        memoryLabel->setText(memoryString);
    }
    connectReports(true);
}

void CommonEditor::close() {
    if (!frame) {
        AEffEditor::close();
        return;
    }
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
    AEffEditor::close();
}

bool CommonEditor::isOpen() {
    return frame != nullptr;
}

void CommonEditor::connectReports(bool connect) {
    reportsOn.store(connect, std::memory_order_release);
    // Both setListener calls wait for a report in progress, so no report
    // reaches this editor after close.
    auto engine = vstEffect->getEngine();
    if (!engine)
        return;
    engine->setListener(connect ? this : nullptr);
    if (auto loader = engine->getLoader()) {
        auto& setup = loader->getSetupData();
        setup.setListener(connect ? this : nullptr);
        // The memory label starts from what is loaded now, not from the next change.
        if (connect)
            onEvent(2, 0, static_cast<int>(std::min<std::uint64_t>(setup.getMemoryTotal(), INT32_MAX)));
    }
}

bool CommonEditor::engineRunning() const {
    auto engine = vstEffect->getEngine();
    return engine && engine->wasRunning();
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
        vstEffect->masterIdle();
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
    return index == 4 ? audioData->getFloat(index) : static_cast<float>(audioData->getInt(index));
}

int CommonEditor::intValue(int index) const {
    return audioData->getInt(index);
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
    if (index == 0) {
        int rhythm = intValue(0);
        const bz::RhythmInfo& info = editorRhythm(rhythm);
        tempoRangeLabel->setText(info.tempoRange);
        timeSignatureLabel->setText(info.timeSignature);
        variationDrag->setRhythm(rhythm);
        fillDrag->setRhythm(rhythm);
        control->setValue(value);
        return;
    }
    if (index == 2)
        variationDrag->setPattern(intValue(2));
    if (index == 3)
        fillDrag->setPattern(intValue(3));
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
    auto engine = vstEffect->getEngine();
    if (!engine || !frame)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const bz::audio::PatternPlayer& player = engine->getPatternPlayer();
    const bool running = engine->wasRunning();

    // The tempo that plays, and where it comes from.
    if (intValue(5) != 0)
        tempoLabel->setText(tempoText(plainValue(6)) + " INT");
    else
        tempoLabel->setText(tempoString + " HOST");

    // The time signature; while playing with the bar and beat.
    std::string signature = editorRhythm(intValue(0)).timeSignature;
    const double position = player.getBeatPosition();
    if (running && position >= 0.0) {
        double bar = player.getBarBeats();
        if (!(bar > 0.0))
            bar = 4.0;
        const double bars = std::floor(position / bar);
        const int beat = static_cast<int>(std::floor(position - bars * bar)) + 1;
        signature = signature.substr(0, signature.find(' ')) + "  " +
                    std::to_string(static_cast<long long>(bars) + 1) + "." + std::to_string(beat);
    }
    timeSignatureLabel->setText(signature);

    // What plays, framed, apart from the lit choice waiting for the bar end.
    bz::audio::PatternPlayer::Playing playing;
    const bool known = running && player.getPlaying(playing);
    playingMarkers[0]->setPlaying(known ? playing.rhythm : -1);
    playingMarkers[1]->setPlaying(known && !playing.fill ? playing.pattern : -1);
    playingMarkers[2]->setPlaying(known && playing.fill ? playing.pattern : -1);

    // While a kit loads: its keys done and the memory so far.
    const bz::KitLoadProgress progress = engine->getKitLoadProgress();
    if (progress.loading)
        memoryLabel->setText(loadingText(progress.keysDone, bz::KitLoadProgress::kKeySlots,
                                         static_cast<std::int64_t>(progress.memoryBytes)));
    else
        memoryLabel->setText(memoryString);
}

void CommonEditor::showValueInTooltip(int index) {
    // Knobs tell their parameter and value: "Snare Reverb: 40 %".
    auto* knob = dynamic_cast<AnimKnob*>(byParam[index]);
    if (knob == nullptr)
        return;
    const std::string label = audioData->getLabel(index);
    std::string value = audioData->getDisplay(index);
    if (label == "Percent") {
        value += " %";
    } else if (label == "Bpm") {
        value += " BPM";
    } else if (label == "db") {
        // Volumes are linear gains: shown as the level they give.
        char text[32];
        float gain = audioData->getValue(index);
        if (gain > 0.0f)
            std::snprintf(text, sizeof text, "%.1f dB", 20.0 * std::log10(gain));
        else
            std::snprintf(text, sizeof text, "-inf dB");
        value = text;
    }
    knob->setTooltip(audioData->getName(index) + ": " + value);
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
        byTag[10]->setValue(0.0f);
        automate(10, 0.0f);
    }
}

void CommonEditor::onEvent(int type, int index, double value) {
    if (!reportsOn.load(std::memory_order_acquire))
        return;
    if (type == 1 && (index == 0 || index == 1)) {
        meterLevel[index].store(static_cast<float>(value), std::memory_order_relaxed);
        meterNews.store(true, std::memory_order_release);
    } else if (type == 3) {
        tempoValue.store(value, std::memory_order_relaxed);
        tempoNews.store(true, std::memory_order_release);
    }
}

void CommonEditor::onEvent(int type, int index, int value) {
    if (!reportsOn.load(std::memory_order_acquire))
        return;
    if (type == 0 && index == 0 && value == 0) {
        fillEnded.store(true, std::memory_order_release);
    } else if (type == 2 && index == 0) {
        memoryBytes.store(value, std::memory_order_relaxed);
        memoryNews.store(true, std::memory_order_release);
    }
}

void CommonEditor::automate(int index, float value) {
    vstEffect->setParameterAutomated(index, value);
}

void CommonEditor::automateLinked(int index, float value) {
    // A value that follows another is an edit of its own for the host.
    vstEffect->beginEdit(index);
    automate(index, value);
    vstEffect->endEdit(index);
}

void CommonEditor::valueChanged(Control* control) {
    const int tag = control->tag();
    const float value = control->value();
    switch (tag) {
    case 7: // variations: with the link on, the fill follows first
        if (switchValue(9) > kSwitchOn)
            automateLinked(3, value);
        automate(2, value);
        return;
    case 8: // fills: with the link on, the variation follows first
        if (switchValue(9) > kSwitchOn)
            automateLinked(2, value);
        automate(3, value);
        return;
    case 9: // turning the link on brings the fill to the variation
        if (value > kSwitchOn)
            automateLinked(3, switchValue(7));
        automate(16, value);
        return;
    case 10: // a fill only while the rhythm runs
        if (engineRunning()) {
            automate(10, value);
        } else {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            control->setValue(0.0f);
            control->invalid();
        }
        return;
    case 16: // with the link on, the kit follows once the rhythm rests
        automate(0, value);
        if (switchValue(19) > kSwitchOn) {
            kitFollowPending = true;
            kitFollowAt = nowMs() + kKitFollowRestMs;
        }
        return;
    case 19: // turning the link on brings the kit to the rhythm's
        automate(17, value);
        if (value > kSwitchOn)
            automateLinked(1, static_cast<float>(editorRhythm(intValue(0)).group / 5.0));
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
    Control* rhythm = byTag[16];
    if (!kitFollowPending || nowMs() < kitFollowAt || (rhythm && rhythm->isEditing()))
        return;
    kitFollowPending = false;
    if (switchValue(19) > kSwitchOn)
        automateLinked(1, static_cast<float>(editorRhythm(intValue(0)).group / 5.0));
}

void CommonEditor::controlBeginEdit(Control* control) {
    int index = parameterOfTag(control->tag());
    if (index >= 0)
        vstEffect->beginEdit(index);
}

void CommonEditor::controlEndEdit(Control* control) {
    int index = parameterOfTag(control->tag());
    if (index >= 0)
        vstEffect->endEdit(index);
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
