#pragma once
// The sound engine behind the effect: owns the parameter set, takes the
// host's transport, parameter changes and MIDI, and renders sixteen output
// channels (eight stereo pairs) block by block.
#include <atomic>
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "audio/AudioProcess.h"
#include "engine/KitLoadProgress.h"

class PluginAudioData;

class PluginProcess : public bz::audio::AudioProcess {
  public:
    static constexpr int kOutputCount = 16;

    PluginProcess();
    ~PluginProcess() override;
    PluginProcess(const PluginProcess&) = delete;
    PluginProcess& operator=(const PluginProcess&) = delete;

    // Renders `frames` samples into each of the sixteen `outputs`; `inputs`
    // and the two counts are not read. Audio thread.
    void process(double** inputs, double** outputs, int frames, int inputCount,
                 int outputCount) override;

    // Host's user-interface thread, between blocks.
    void setSampleRate(float rate) override;

    // The host's transport for the next block: tempo in beats per minute,
    // whether it plays (transport running with a valid musical position),
    // and its position in samples. Audio thread.
    void setHostTime(double tempo, bool playing, double samplePosition);
    double getHostTempo() const;          // any thread
    bool isHostPlaying() const;           // any thread
    double getHostSamplePosition() const; // any thread

    // Stores a normalised value; indices outside the set are ignored.
    // Any thread.
    void setParameter(int index, float value);

    // One short MIDI message for the next block, at sample offset
    // `deltaFrames`. Audio thread.
    void processMidiEvent(int deltaFrames, std::uint8_t status, std::uint8_t data1,
                          std::uint8_t data2);

    // How far the requested kit has loaded. Any thread.
    bz::KitLoadProgress getKitLoadProgress() const;

    // The parameter set; it lives as long as the engine. Any thread.
    boost::shared_ptr<PluginAudioData> getAudioData() const { return audioData; }

  private:
    boost::shared_ptr<PluginAudioData> audioData;

    std::atomic<double> hostTempo{0.0};
    std::atomic<bool> hostPlaying{false};
    std::atomic<double> hostSamplePosition{0.0};
};
