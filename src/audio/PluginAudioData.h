#pragma once
// The plug-in's parameter set: one preset, "Preset 0", with the 77
// parameters at the indices of audio/ParamIndex.h.
#include "audio/AudioData.h"
#include "audio/ParamIndex.h"

class PluginAudioData : public bz::audio::AudioData {
  public:
    // Builds all parameters at their defaults. Any thread.
    PluginAudioData();
    ~PluginAudioData() override;
};
