#pragma once
// The plug-in side of the VST 2.4 interface, version 1 level: fills in the
// AEffect record, turns dispatcher opcodes into virtual calls with the
// interface's default answers, and wraps the host callback.
#include <cstdint>

#include "shell/VstAbi.h"

class AEffEditor;

class AudioEffect {
  public:
    // `numPrograms` and `numParams` are what the host is told.
    AudioEffect(HostCallback audioMaster, std::int32_t numPrograms, std::int32_t numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // The record the host holds. Any thread.
    AEffect* getAeffect() { return &cEffect; }

    // Dispatcher; the thread is the host's choice per opcode.
    virtual std::intptr_t dispatcher(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                     void* ptr, float opt);

    // Life cycle, host's user-interface thread.
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // Host's user-interface thread, the effect switched off.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(std::int32_t size) { blockSize = size; }
    float getSampleRate() const { return sampleRate; }
    std::int32_t getBlockSize() const { return blockSize; }

    // Audio thread.
    virtual void processReplacing(float** inputs, float** outputs, std::int32_t sampleFrames) = 0;
    virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/,
                                        std::int32_t /*sampleFrames*/) {}

    // Parameters: any thread.
    virtual void setParameter(std::int32_t /*index*/, float /*value*/) {}
    virtual float getParameter(std::int32_t /*index*/) { return 0.0f; }
    // Applies a change made by the editor and tells the host. GUI thread.
    virtual void setParameterAutomated(std::int32_t index, float value);

    // Programs, host's user-interface thread.
    virtual std::int32_t getProgram() { return curProgram; }
    virtual void setProgram(std::int32_t program) { curProgram = program; }
    virtual void setProgramName(char* /*name*/) {}
    virtual void getProgramName(char* name) { *name = 0; }

    // Parameter texts, host's user-interface thread.
    virtual void getParameterLabel(std::int32_t /*index*/, char* label) { *label = 0; }
    virtual void getParameterDisplay(std::int32_t /*index*/, char* text) { *text = 0; }
    virtual void getParameterName(std::int32_t /*index*/, char* text) { *text = 0; }

    // Opaque state, host's user-interface thread.
    virtual std::int32_t getChunk(void** /*data*/, bool /*isPreset*/) { return 0; }
    virtual std::int32_t setChunk(void* /*data*/, std::int32_t /*byteSize*/, bool /*isPreset*/) {
        return 0;
    }

    // Set-up of the record, construction time.
    void setUniqueID(std::int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(std::int32_t inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(std::int32_t outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(std::int32_t delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }

    // The editor, owned by the effect. Registering one sets the has-editor
    // flag; a null editor clears it. Construction time.
    AEffEditor* getEditor() { return editor; }
    void setEditor(AEffEditor* newEditor);

    // Calls on the host; each answers 0 when there is no host callback.
    std::int32_t getMasterVersion(); // any thread
    void masterIdle();               // GUI thread

  protected:
    void setFlag(std::int32_t flag, bool state);
    std::intptr_t callHost(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f);

    float sampleRate = 44100.0f;
    AEffEditor* editor = nullptr;
    HostCallback audioMaster;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t curProgram = 0;
    std::int32_t blockSize = 1024;
    AEffect cEffect{};

  private:
    // The C entry points stored in cEffect. None lets an exception escape.
    static std::intptr_t dispatchEffect(AEffect* e, std::int32_t opcode, std::int32_t index,
                                        std::intptr_t value, void* ptr, float opt);
    static void processAccumulating(AEffect* e, float** inputs, float** outputs,
                                    std::int32_t sampleFrames);
    static void processReplacingEntry(AEffect* e, float** inputs, float** outputs,
                                      std::int32_t sampleFrames);
    static void processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs,
                                            std::int32_t sampleFrames);
    static void setParameterEntry(AEffect* e, std::int32_t index, float value);
    static float getParameterEntry(AEffect* e, std::int32_t index);
};
