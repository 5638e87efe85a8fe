/*
 * Adapts the C plug-in interface to a C++ object: the constructor fills cEffect with static entry
 * points and a pointer back to this, and each entry point recovers the object through effectOf,
 * catches every exception so that none reaches the host, and forwards to a virtual method.
 * dispatcher maps opcodes to those methods after checking pointers and program ranges. effClose
 * ends the object's life: dispatchEffect clears the back pointer and deletes the object, so later
 * calls through the same struct find no object and return defaults.
 */
#include "shell/AudioEffect.h"

#include "shell/AEffEditor.h"

namespace {

// The object field is the only link from the host's struct back to the C++ object; it is null
// after effClose.
AudioEffect* effectOf(AEffect* e) {
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

} // namespace

AudioEffect::AudioEffect(HostCallback audioMaster, std::int32_t numPrograms, std::int32_t numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    // cEffect is the struct the host reads: processReplacing and processDoubleReplacing carry the
    // audio, while process points at a stub that adds nothing.
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &dispatchEffect;
    cEffect.process = &processAccumulating;
    cEffect.setParameter = &setParameterEntry;
    cEffect.getParameter = &getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    // effectOf reads this pointer back in every entry point.
    cEffect.object = this;
    cEffect.uniqueID = 0x4e6f4566; // 'NoEf': to be replaced by the plug-in
    cEffect.version = 1;
    cEffect.processReplacing = &processReplacingEntry;
    cEffect.processDoubleReplacing = &processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() {
    delete editor;
}

// Only the given bits change: clearing effFlagsHasEditor from effFlagsCanReplacing |
// effFlagsHasEditor leaves effFlagsCanReplacing.
void AudioEffect::setFlag(std::int32_t flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

// The destructor deletes whichever editor is set last; replacing one here does not delete the one
// before, and nullptr also clears the editor flag.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

// Without a host callback every request answers 0.
std::intptr_t AudioEffect::callHost(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                    void* ptr, float opt) {
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

std::int32_t AudioEffect::getMasterVersion() {
    return static_cast<std::int32_t>(callHost(audioMasterVersion));
}

void AudioEffect::masterIdle() {
    callHost(audioMasterIdle);
}

// The object takes the value first, then the host is told so that it can record the change.
void AudioEffect::setParameterAutomated(std::int32_t index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

std::intptr_t AudioEffect::dispatcher(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                      void* ptr, float opt) {
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 1;
    case effSetProgram:
        // Negative program numbers are as foreign as too large ones.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<std::int32_t>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr != nullptr)
            getProgramName(static_cast<char*>(ptr));
        return 0;
    // Each string request writes into the host's buffer; a null buffer is skipped and the answer
    // is 0 either way.
    case effGetParamLabel:
        if (ptr != nullptr)
            getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr != nullptr)
            getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr != nullptr)
            getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<std::int32_t>(value));
        return 0;
    // A value of 0 means switched off and suspends; any other value resumes.
    case effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    // Answers 1 only when an editor exists, ptr is given and getRect reports a size.
    case effEditGetRect:
        if (editor != nullptr && ptr != nullptr)
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        return 0;
    case effEditOpen:
        if (editor != nullptr)
            return editor->open(ptr) ? 1 : 0;
        return 0;
    case effEditClose:
        if (editor != nullptr)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor != nullptr)
            editor->idle();
        return 0;
    case effGetChunk:
        // A null ptr answers 0 before getChunk runs; otherwise getChunk's result goes back as is,
        // with the host's index reduced to a bool.
        if (ptr == nullptr)
            return 0;
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        return setChunk(ptr, static_cast<std::int32_t>(value), index != 0);
    // Unknown opcodes answer 0.
    default:
        return 0;
    }
}

std::intptr_t AudioEffect::dispatchEffect(AEffect* e, std::int32_t opcode, std::int32_t index,
                                          std::intptr_t value, void* ptr, float opt) {
    AudioEffect* effect = effectOf(e);
    if (effect == nullptr)
        return 0;
    std::intptr_t result = 0;
    // An exception from any handler answers 0 instead of reaching the host.
    try {
        result = effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        result = 0;
    }
    // effClose deletes the object even when close() threw; object is cleared first so no later
    // entry point reaches freed memory, and the host always gets 1.
    if (opcode == effClose) {
        e->object = nullptr;
        try {
            delete effect;
        } catch (...) {
        }
        return 1;
    }
    return result;
}

void AudioEffect::processAccumulating(AEffect*, float**, float**, std::int32_t) {
    // The accumulating call left the interface with version 2.4: nothing to add.
}

void AudioEffect::processReplacingEntry(AEffect* e, float** inputs, float** outputs,
                                        std::int32_t sampleFrames) {
    AudioEffect* effect = effectOf(e);
    // No work for a missing object, missing outputs or a frame count of zero or less.
    if (effect == nullptr || outputs == nullptr || sampleFrames <= 0)
        return;
    try {
        effect->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void AudioEffect::processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs,
                                              std::int32_t sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (effect == nullptr || outputs == nullptr || sampleFrames <= 0)
        return;
    try {
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void AudioEffect::setParameterEntry(AEffect* e, std::int32_t index, float value) {
    AudioEffect* effect = effectOf(e);
    if (effect == nullptr)
        return;
    try {
        effect->setParameter(index, value);
    } catch (...) {
    }
}

// 0.0f stands in both for a missing object and for a getParameter that threw.
float AudioEffect::getParameterEntry(AEffect* e, std::int32_t index) {
    AudioEffect* effect = effectOf(e);
    if (effect == nullptr)
        return 0.0f;
    try {
        return effect->getParameter(index);
    } catch (...) {
        return 0.0f;
    }
}
