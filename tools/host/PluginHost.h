#pragma once
// A minimal VST 2.4 host: loads a plug-in file, answers its calls with a
// transport it controls, records what the plug-in asks of it, and wraps the
// plug-in's entry points. Used by the integration tests, the command-line
// tools and the benchmarks.
//
// Threads: the dispatcher wrappers belong to one "user-interface" thread,
// the process and event calls to one "audio" thread; the recordings may be
// read from either. Change the transport only between blocks.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DynamicLibrary.h"
#include "shell/VstAbi.h"

namespace bz::host {

// One call the plug-in made on the host (all but audioMasterGetTime).
struct HostCall {
    std::int32_t opcode;
    std::int32_t index;
    std::intptr_t value;
    float opt;
};

// One short MIDI message for processEvents.
struct MidiMessage {
    std::int32_t deltaFrames;
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
};

class PluginHost {
  public:
    PluginHost();
    ~PluginHost(); // closes the effect and unloads the file
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads the file and creates the effect through its entry function
    // ("VSTPluginMain", else "main"). On failure returns false and keeps
    // nothing; `error()` says why.
    bool load(const std::string& path);
    // Sends effClose (the plug-in deletes itself) and unloads the file.
    void unload();
    bool isLoaded() const { return effect_ != nullptr; }
    const std::string& error() const { return error_; }
    AEffect* effect() const { return effect_; }

    // --- What the host answers ------------------------------------------
    // Answer to audioMasterVersion; set before load(). Default 2400.
    void setVersionAnswer(std::int32_t version) { versionAnswer_ = version; }
    // The time information handed out by audioMasterGetTime. The defaults:
    // 120 bpm, 44100 Hz, position 0, stopped, tempo and PPQ position valid.
    VstTimeInfo& timeInfo() { return timeInfo_; }
    void setTempo(double bpm);
    // Sets or clears the transport-playing flag (with transport-changed).
    void setPlaying(bool playing);
    void setSamplePosition(double samples);
    // When set, audioMasterGetTime answers null.
    void setTimeInfoNull(bool answerNull) { timeInfoNull_ = answerNull; }
    // Moves the transport by `frames` when it plays, as a host does after a block.
    void advance(std::int32_t frames);

    // --- What the plug-in asked -----------------------------------------
    std::vector<HostCall> calls() const;       // in order
    int countCalls(std::int32_t opcode) const; // of one opcode
    std::vector<HostCall> automation() const;  // audioMasterAutomate calls
    int timeRequests() const { return timeRequests_.load(); }
    std::int32_t lastTimeFilter() const { return lastTimeFilter_.load(); }
    void clearCalls();

    // --- Dispatcher -----------------------------------------------------
    std::intptr_t dispatch(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f);
    void open() { dispatch(effOpen); }
    void setSampleRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    void setBlockSize(std::int32_t frames) { dispatch(effSetBlockSize, 0, frames); }
    void resume() { dispatch(effMainsChanged, 0, 1); }
    void suspend() { dispatch(effMainsChanged, 0, 0); }
    // open, sample rate, block size, resume: what a host does before audio.
    void start(float rate = 44100.0f, std::int32_t blockSize = 512);

    std::string effectName();
    std::string vendorString();
    std::string productString();
    std::int32_t vendorVersion() {
        return static_cast<std::int32_t>(dispatch(effGetVendorVersion));
    }
    std::int32_t vstVersion() { return static_cast<std::int32_t>(dispatch(effGetVstVersion)); }
    std::int32_t canDo(const std::string& text);
    std::string programName();
    // The answer of effGetProgramNameIndexed and the text written.
    std::intptr_t programNameIndexed(std::int32_t index, std::string& name);
    // The answer of effGetOutputProperties; `properties` is zeroed first.
    std::intptr_t outputProperties(std::int32_t index, VstPinProperties& properties);

    // --- Parameters -----------------------------------------------------
    std::int32_t numParams() const { return effect_ != nullptr ? effect_->numParams : 0; }
    float getParameter(std::int32_t index);
    void setParameter(std::int32_t index, float value);
    std::string parameterName(std::int32_t index);
    std::string parameterLabel(std::int32_t index);
    std::string parameterDisplay(std::int32_t index);

    // --- Audio ----------------------------------------------------------
    void processReplacing(float** inputs, float** outputs, std::int32_t frames);
    void processDoubleReplacing(double** inputs, double** outputs, std::int32_t frames);
    // Hands a list of events to effProcessEvents; returns its answer.
    std::intptr_t processEvents(const std::vector<VstEvent*>& events);
    std::intptr_t sendMidi(const std::vector<MidiMessage>& messages);

  private:
    static std::intptr_t hostCallback(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                      std::intptr_t value, void* ptr, float opt);
    std::intptr_t answer(std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                         float opt);
    std::string dispatchText(std::int32_t opcode, std::int32_t index);

    bz::platform::DynamicLibrary library_;
    AEffect* effect_ = nullptr;
    std::string error_;
    std::int32_t versionAnswer_ = kVstVersion;
    VstTimeInfo timeInfo_{};
    bool timeInfoNull_ = false;

    mutable std::mutex callsMutex_;
    std::vector<HostCall> calls_;
    std::atomic<int> timeRequests_{0};
    std::atomic<std::int32_t> lastTimeFilter_{0};

    std::vector<unsigned char> eventStorage_;
    std::vector<VstMidiEvent> midiStorage_;
};

} // namespace bz::host
