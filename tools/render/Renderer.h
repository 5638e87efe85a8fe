#pragma once
// One run of kdr-render: loads the plug-in as a host does, sets it up from
// the options, waits for the kit, plays the music block by block into a WAV
// file and reports what it did.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MidiSequence.h"
#include "ParameterTable.h"
#include "RenderOptions.h"
#include "RhythmChoice.h"
#include "WavWriter.h"
#include "host/PluginHost.h"

namespace bz::render {

// The plug-in file of the build that holds this program.
std::string defaultPluginPath();

class Renderer {
  public:
    explicit Renderer(RenderOptions options);

    // Everything, start to end; raises RenderError on bad input. Writes the
    // summary to `out`. Main thread (the host's threads in one).
    void run(std::FILE* out);

  private:
    void setUp();
    void applyOptions();
    void applyUserParams(bool atMusicStart);
    void readBackChoices();
    void waitForKit();
    void render();
    void processBlock(std::int64_t musicSample, int frames);
    void printSummary(std::FILE* out) const;

    int typedInt(const std::string& name);
    void setTyped(const std::string& name, const std::string& value);

    RenderOptions o_;
    std::string pluginPath_;
    bz::host::PluginHost host_;
    std::unique_ptr<ParameterTable> params_;
    std::optional<MidiSequence> midi_;
    std::unique_ptr<WavWriter> writer_;

    RhythmChoice rhythm_;
    std::optional<Rhythm> rhythmFile_;
    double barBeats_ = 4.0;
    double tempo_ = 120.0; // in use by the plug-in
    double hostTempo_ = 120.0;
    bool internalClock_ = true;
    std::string kitName_;

    // Kit loading as reported.
    bool loadQueryAnswered_ = false;
    int keysDone_ = 0;
    int keysTotal_ = 0;
    long long memoryBytes_ = 0;
    double loadSeconds_ = 0.0;

    // Rendering.
    std::int64_t musicFrames_ = 0;
    std::int64_t tailFrames_ = 0;
    std::size_t nextMidi_ = 0;
    std::vector<std::vector<float>> floatOut_;
    std::vector<std::vector<double>> doubleOut_;
    std::vector<float*> floatPtrs_;
    std::vector<double*> doublePtrs_;
    std::vector<float> interleaved_;
    std::vector<float> mixLeft_, mixRight_; // the mix-down of one block
    double peaks_[8] = {};
    double mixPeak_ = 0.0;
    double renderSeconds_ = 0.0;
    std::string writtenPath_;
};

} // namespace bz::render
