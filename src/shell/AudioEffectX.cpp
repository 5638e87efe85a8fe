/*
 * Adds the version-2 dispatcher opcodes on top of AudioEffect: dispatcher checks buffer pointers,
 * turns each opcode into a virtual call, makes its bool or integer answer the return value, and
 * hands every other opcode to AudioEffect::dispatcher. The host calls here (time, MIDI request,
 * edit brackets) all go through callHost, so each yields null or false when there is no host
 * callback. The synth flag set by isSynth decides both what resume does and what getPlugCategory
 * answers.
 */
#include "shell/AudioEffectX.h"

#include "shell/AEffEditor.h"

AudioEffectX::AudioEffectX(HostCallback audioMaster, std::int32_t numPrograms,
                           std::int32_t numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

void AudioEffectX::resume() {
    // Instruments repeat the MIDI request on every resume; plain effects never ask here.
    if ((cEffect.flags & effFlagsIsSynth) != 0)
        wantEvents(1);
}

std::int32_t AudioEffectX::getPlugCategory() {
    // Without the synth flag the answer is unknown (0), not kPlugCategEffect.
    return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

VstTimeInfo* AudioEffectX::getTimeInfo(std::int32_t filter) {
    // The host answers with the record's address in the integer result, and filter travels in
    // value; a zero answer gives null.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

void AudioEffectX::wantEvents(std::int32_t filter) {
    callHost(audioMasterWantMidi, 0, filter);
}

bool AudioEffectX::beginEdit(std::int32_t index) {
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(std::int32_t index) {
    return callHost(audioMasterEndEdit, index) != 0;
}

std::intptr_t AudioEffectX::dispatcher(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                       void* ptr, float opt) {
    switch (opcode) {
    case effProcessEvents:
        // A null pointer answers 0 without calling the override, as in the other pointer-checked
        // cases below.
        return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return ptr != nullptr && string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        if (ptr == nullptr)
            return 0;
        // value carries the category and index the program, reordered to match
        // getProgramNameIndexed's parameters.
        return getProgramNameIndexed(static_cast<std::int32_t>(value), index,
                                     static_cast<char*>(ptr))
                   ? 1
                   : 0;
    case effGetInputProperties:
        if (ptr == nullptr)
            return 0;
        return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        if (ptr == nullptr)
            return 0;
        return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return ptr != nullptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
        return ptr != nullptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
        return ptr != nullptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        return canDo(static_cast<char*>(ptr));
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
        if (editor != nullptr) {
            // Packs index, value and opt in that order, the last two truncated to unsigned char:
            // opt 3.0f becomes 3, value 300 becomes 44.
            VstKeyCode key{index, static_cast<unsigned char>(value),
                           static_cast<unsigned char>(opt)};
            bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
            return used ? 1 : 0;
        }
        return 0;
    case effSetEditKnobMode:
        return editor != nullptr && editor->setKnobMode(static_cast<std::int32_t>(value)) ? 1 : 0;
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetProcessPrecision:
        return setProcessPrecision(static_cast<std::int32_t>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        // Version-1 opcodes and any unknown opcode fall through to the base.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
