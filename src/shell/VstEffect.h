#pragma once
// The effect the host sees: a VST 2.4 instrument with no inputs and sixteen
// outputs in eight stereo pairs. Hands audio blocks, the host's transport,
// parameter changes and MIDI to the engine, and answers the host's
// questions about identity, outputs, programs and parameters.
#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "audio/ParamIndex.h"
#include "shell/AudioEffectX.h"

class PluginProcess;

class VstEffect : public AudioEffectX {
  public:
    static constexpr std::int32_t kNumPrograms = 1;
    static constexpr std::int32_t kNumParams = bz::audio::kParamCount;
    static constexpr std::int32_t kNumOutputs = 16;
    static constexpr std::int32_t kUniqueId = 0x31667730; // '1fw0'
    static constexpr std::int32_t kVendorVersion = 1240;
    // Transport changed, playing, PPQ position, tempo, bar start and time
    // signature.
    static constexpr std::int32_t kTimeInfoFilter = 0x2E03;

    // Builds the engine; throws when it cannot be built.
    explicit VstEffect(HostCallback audioMaster);
    ~VstEffect() override;

    void setSampleRate(float rate) override;
    // effMainsChanged: resume waits (bounded) until the requested kit is in
    // place, so that the first block plays all of it.
    void resume() override;
    void suspend() override;

    // Audio thread.
    void processReplacing(float** inputs, float** outputs, std::int32_t sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs,
                                std::int32_t sampleFrames) override;
    std::int32_t processEvents(VstEvents* events) override;

    // Any thread. Indices outside 0..76 are ignored (set) or read as 0 (get).
    void setParameter(std::int32_t index, float value) override;
    float getParameter(std::int32_t index) override;

    // Host's user-interface thread.
    void setProgram(std::int32_t program) override;
    void getProgramName(char* name) override;
    bool canParameterBeAutomated(std::int32_t index) override;
    void getParameterLabel(std::int32_t index, char* label) override;
    void getParameterDisplay(std::int32_t index, char* text) override;
    void getParameterName(std::int32_t index, char* text) override;
    bool getProgramNameIndexed(std::int32_t category, std::int32_t index, char* text) override;
    bool getOutputProperties(std::int32_t index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    std::int32_t getVendorVersion() override;
    std::int32_t canDo(char* text) override;
    // Answers our kit-loading query (shell/KdrVendorQuery.h); 0 for any other.
    std::intptr_t vendorSpecific(std::int32_t index, std::intptr_t value, void* ptr,
                                 float opt) override;
    std::int32_t getPlugCategory() override;

    // The engine, for the editor. Any thread.
    boost::shared_ptr<PluginProcess> getEngine() const { return engine; }

  private:
    void passHostTime();

    boost::shared_ptr<PluginProcess> engine;
};
