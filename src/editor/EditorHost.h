#pragma once
// What the editor asks of the plug-in it belongs to: the parameters, the
// host's automation, the engine's and the loader's reports and how the
// rhythm plays. The plug-in's shell implements it; tests use a fake.
#include "events/BZEventListener.h"

#include <cstdint>
#include <string>

class PluginAudioData;

// How the rhythm plays and the kit loads, read for the editor's labels.
struct EditorStatus {
    // Position in beats since the start (negative: not known) and beats per bar.
    double beatPosition = -1.0;
    double barBeats = 0.0;
    // What plays, when known: the rhythm and its variation or fill.
    bool playingKnown = false;
    int rhythm = 0;
    int pattern = 0;
    bool fill = false;
    // A kit request waiting or loading: key slots done of keySlots, memory so far.
    bool loading = false;
    int keysDone = 0;
    int keySlots = 0;
    std::uint64_t loadingBytes = 0;
};

class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // The parameter set as the engine holds it. Any thread.
    virtual PluginAudioData& parameters() = 0;

    // A change by the user: the plug-in takes it and tells the host, which
    // echoes it through setParameter. GUI thread.
    virtual void automate(int index, float value) = 0;
    // Brackets a gesture on parameter `index` for the host. GUI thread.
    virtual void beginEdit(int index) = 0;
    virtual void endEdit(int index) = 0;
    // Lets the host run its own idle work while the editor is open. GUI thread.
    virtual void hostIdle() = 0;

    // Sends the engine's and the loader's reports to `listener` from now on
    // (null: to nobody). Waits for a report in progress, so none reaches a
    // listener after it has been taken away. GUI thread.
    virtual void subscribe(biz::brenzo::util::BZEventListener* listener) = 0;
    // Sample memory in use now, in bytes. Any thread.
    virtual std::uint64_t memoryInUse() = 0;
    // The rhythm runs (the engine's last block). Any thread.
    virtual bool running() = 0;
    // The play position, what plays and the loading kit. GUI thread.
    virtual EditorStatus status() = 0;
    // The folder whose rhythms a pattern drag writes out. GUI thread.
    virtual std::string dataFolder() = 0;
};
