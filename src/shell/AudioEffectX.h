#pragma once
// The plug-in side of the VST 2.4 interface, version 2 level: events, time
// information, pin properties, identity strings and capability queries, each
// with the interface's default answer until a plug-in overrides it.
#include <cstdint>

#include "shell/AudioEffect.h"

class AudioEffectX : public AudioEffect {
  public:
    AudioEffectX(HostCallback audioMaster, std::int32_t numPrograms, std::int32_t numParams);

    std::intptr_t dispatcher(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                             void* ptr, float opt) override;

    // Asks the host for MIDI again: an instrument does so on every resume.
    void resume() override;

    // Events for the next block. Audio thread.
    virtual std::int32_t processEvents(VstEvents* /*events*/) { return 0; }

    // Host's user-interface thread, all of them.
    virtual bool canParameterBeAutomated(std::int32_t /*index*/) { return true; }
    virtual bool string2parameter(std::int32_t /*index*/, char* /*text*/) { return false; }
    virtual bool getProgramNameIndexed(std::int32_t /*category*/, std::int32_t /*index*/,
                                       char* /*text*/) {
        return false;
    }
    virtual bool getInputProperties(std::int32_t /*index*/, VstPinProperties* /*properties*/) {
        return false;
    }
    virtual bool getOutputProperties(std::int32_t /*index*/, VstPinProperties* /*properties*/) {
        return false;
    }
    virtual std::int32_t getPlugCategory();
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual std::int32_t getVendorVersion() { return 0; }
    virtual std::intptr_t vendorSpecific(std::int32_t /*index*/, std::intptr_t /*value*/,
                                         void* /*ptr*/, float /*opt*/) {
        return 0;
    }
    // 1: can do, -1: cannot, 0: does not know.
    virtual std::int32_t canDo(char* /*text*/) { return 0; }
    virtual std::int32_t getVstVersion() { return kVstVersion; }
    virtual std::int32_t getGetTailSize() { return 0; }
    virtual std::int32_t startProcess() { return 0; }
    virtual std::int32_t stopProcess() { return 0; }
    virtual bool setProcessPrecision(std::int32_t /*precision*/) { return false; }
    virtual std::int32_t getNumMidiInputChannels() { return 0; }
    virtual std::int32_t getNumMidiOutputChannels() { return 0; }

    // Set-up of the record, construction time.
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }

    // Calls on the host.
    // The host's time information for the current block, or null. Audio thread.
    VstTimeInfo* getTimeInfo(std::int32_t filter);
    // Asks the host to send MIDI events (`filter` 1). Any thread.
    void wantEvents(std::int32_t filter = 1);
    // Brackets an editor gesture on parameter `index`. GUI thread.
    bool beginEdit(std::int32_t index);
    bool endEdit(std::int32_t index);
};
