#include "engine/PluginProcess.h"

#include <algorithm>

#include "audio/PluginAudioData.h"

PluginProcess::PluginProcess() : audioData(new PluginAudioData()) {}

PluginProcess::~PluginProcess() = default;

void PluginProcess::process(double** /*inputs*/, double** outputs, int frames, int /*inputCount*/,
                            int /*outputCount*/) {
    if (outputs == nullptr || frames <= 0)
        return;
    for (int channel = 0; channel < kOutputCount; ++channel) {
        if (outputs[channel] != nullptr)
            std::fill_n(outputs[channel], frames, 0.0);
    }
}

void PluginProcess::setSampleRate(float rate) {
    bz::audio::AudioProcess::setSampleRate(rate);
}

void PluginProcess::setHostTime(double tempo, bool playing, double samplePosition) {
    hostTempo.store(tempo, std::memory_order_relaxed);
    hostPlaying.store(playing, std::memory_order_relaxed);
    hostSamplePosition.store(samplePosition, std::memory_order_relaxed);
}

double PluginProcess::getHostTempo() const {
    return hostTempo.load(std::memory_order_relaxed);
}

bool PluginProcess::isHostPlaying() const {
    return hostPlaying.load(std::memory_order_relaxed);
}

double PluginProcess::getHostSamplePosition() const {
    return hostSamplePosition.load(std::memory_order_relaxed);
}

void PluginProcess::setParameter(int index, float value) {
    audioData->setValue(index, value);
}

bz::KitLoadProgress PluginProcess::getKitLoadProgress() const {
    // No loader yet: nothing loads and nothing is held.
    return {};
}

void PluginProcess::processMidiEvent(int /*deltaFrames*/, std::uint8_t /*status*/,
                                     std::uint8_t /*data1*/, std::uint8_t /*data2*/) {
    // Notes reach the voices once the kit can play them.
}
