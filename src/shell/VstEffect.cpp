#include "shell/VstEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "audio/PluginAudioData.h"
#include "engine/PluginProcess.h"
#include "shell/AEffEditor.h"
#include "shell/HostTime.h"
#include "shell/KdrVendorQuery.h"
#include "shell/PluginEditor.h"

namespace {

const char* const kEffectName = "Brenzo Darvela Drum";
const char* const kVendorName = "Brenzo Audio";

// Texts a host may ask for with effCanDo; any other answers "cannot".
const char* const kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
                              "sendVstEvents", "sendVstMidiEvent"};

// Parameter names run longer than the interface's 8 characters and hosts
// give room for them; the label length bounds what we write.
constexpr std::size_t kParamTextCapacity = kVstMaxLabelLen;

void copyText(char* target, const std::string& text, std::size_t capacity) {
    std::size_t length = text.size() < capacity ? text.size() : capacity - 1;
    std::memcpy(target, text.data(), length);
    target[length] = 0;
}

} // namespace

VstEffect::VstEffect(HostCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), engine(new PluginProcess()) {
    if (audioMaster != nullptr) {
        setNumInputs(0);
        setNumOutputs(kNumOutputs);
        setUniqueID(kUniqueId);
        canDoubleReplacing();
        isSynth();
    }
    // The editor registers itself (setEditor), which announces it to the
    // host. Without its pictures the effect goes on without an editor.
    try {
        new PluginEditor(*this);
    } catch (const std::exception&) {
        setEditor(nullptr);
    }
    // Asks the host for MIDI; the engine resumes when the host turns
    // processing on.
    AudioEffectX::resume();
}

VstEffect::~VstEffect() {
    // The editor's window and its report listeners go while the engine lives;
    // the base deletes the editor object itself.
    if (editor != nullptr)
        editor->close();
    engine.reset();
}

void VstEffect::setSampleRate(float rate) {
    AudioEffectX::setSampleRate(rate);
    engine->setSampleRate(rate);
}

void VstEffect::resume() {
    engine->resume();
    AudioEffectX::resume();
}

void VstEffect::suspend() {
    AudioEffectX::suspend();
    engine->suspend();
}

void VstEffect::passHostTime() {
    ::passHostTime(*engine, getTimeInfo(kTimeInfoFilter));
}

void VstEffect::processReplacing(float** inputs, float** outputs, std::int32_t sampleFrames) {
    passHostTime();
    // The engine has no inputs to read; the host's are single precision.
    (void)inputs;
    engine->processFloat(outputs, sampleFrames);
}

void VstEffect::processDoubleReplacing(double** inputs, double** outputs,
                                       std::int32_t sampleFrames) {
    passHostTime();
    engine->process(inputs, outputs, sampleFrames, 0, kNumOutputs);
}

std::int32_t VstEffect::processEvents(VstEvents* events) {
    for (std::int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        // An offset beyond the block the host announced would keep the note
        // waiting for ever: it plays in the block's last frame instead.
        const std::int32_t lastFrame = std::max(getBlockSize(), 1) - 1;
        engine->processMidiEvent(std::clamp(midi->deltaFrames, 0, lastFrame),
                                 static_cast<std::uint8_t>(midi->midiData[0]),
                                 static_cast<std::uint8_t>(midi->midiData[1]),
                                 static_cast<std::uint8_t>(midi->midiData[2]));
    }
    return 1;
}

bool VstEffect::canParameterBeAutomated(std::int32_t index) {
    return index >= 0 && index < kNumParams;
}

void VstEffect::setParameter(std::int32_t index, float value) {
    if (index < 0 || index >= kNumParams)
        return;
    engine->setParameter(index, value);
    // The editor shows the value as the engine holds it: inside 0..1.
    const float held = std::isnan(value) ? engine->getAudioData()->getDefault(index)
                                         : std::clamp(value, 0.0f, 1.0f);
    if (editor != nullptr)
        editor->setParameter(index, held);
}

// The parameter set answers unknown indices with 0 and empty texts.
float VstEffect::getParameter(std::int32_t index) {
    return engine->getAudioData()->getValue(index);
}

void VstEffect::setProgram(std::int32_t program) {
    if (engine->getAudioData()->setCurrent(program))
        curProgram = program;
}

void VstEffect::getProgramName(char* name) {
    boost::shared_ptr<PluginAudioData> data = engine->getAudioData();
    copyText(name, data->getPresetName(data->getCurrent()), kVstMaxProgNameLen);
}

void VstEffect::getParameterLabel(std::int32_t index, char* label) {
    copyText(label, engine->getAudioData()->getLabel(index), kParamTextCapacity);
}

void VstEffect::getParameterDisplay(std::int32_t index, char* text) {
    copyText(text, engine->getAudioData()->getDisplay(index), kParamTextCapacity);
}

void VstEffect::getParameterName(std::int32_t index, char* text) {
    copyText(text, engine->getAudioData()->getName(index), kParamTextCapacity);
}

bool VstEffect::getProgramNameIndexed(std::int32_t /*category*/, std::int32_t index, char* text) {
    if (index != 0)
        return false;
    copyText(text, engine->getAudioData()->getPresetName(0), kVstMaxProgNameLen);
    return true;
}

bool VstEffect::getOutputProperties(std::int32_t index, VstPinProperties* properties) {
    if (index < 0 || index >= kNumOutputs)
        return false;
    std::snprintf(properties->label, sizeof properties->label, "KDR Out %1d-%1d", index + 1,
                  index + 2);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool VstEffect::getEffectName(char* name) {
    copyText(name, kEffectName, kVstMaxEffectNameLen);
    return true;
}

bool VstEffect::getProductString(char* text) {
    return getEffectName(text);
}

bool VstEffect::getVendorString(char* text) {
    copyText(text, kVendorName, kVstMaxVendorStrLen);
    return true;
}

std::int32_t VstEffect::getVendorVersion() {
    return kVendorVersion;
}

std::int32_t VstEffect::canDo(char* text) {
    if (text == nullptr)
        return -1;
    for (const char* known : kCanDo)
        if (std::strcmp(text, known) == 0)
            return 1;
    return -1;
}

std::intptr_t VstEffect::vendorSpecific(std::int32_t index, std::intptr_t value, void* ptr,
                                        float opt) {
    // Hosts tell the window's scale factor ('PreS', the factor in opt).
    constexpr std::int32_t kScaleFactorQuery = 0x50726553;
    if (index == kScaleFactorQuery) {
        if (auto* ours = dynamic_cast<PluginEditor*>(getEditor())) {
            ours->commonEditor().setHostScale(opt);
            return 1;
        }
        return 0;
    }
    if (index != kKdrLoadQuery || value != 0 || ptr == nullptr)
        return 0;
    auto* status = static_cast<KdrLoadStatus*>(ptr);
    if (status->size < kKdrLoadStatusMinSize)
        return 0;
    const bz::KitLoadProgress progress = engine->getKitLoadProgress();
    status->keysDone = progress.keysDone;
    status->keysTotal = bz::KitLoadProgress::kKeySlots;
    status->loading = progress.loading ? 1 : 0;
    status->memoryBytes = static_cast<std::int64_t>(progress.memoryBytes);
    if (status->size >= static_cast<std::int32_t>(sizeof(KdrLoadStatus)))
        status->memoryPeakBytes = static_cast<std::int64_t>(progress.memoryPeakBytes);
    return 1;
}

std::int32_t VstEffect::getPlugCategory() {
    return kPlugCategSynth;
}
