#pragma once
// The editor's view of the engine: the parameters, the engine's and the
// loader's reports, how the rhythm plays and where the data lies. What goes
// to the host (automation, edits, idle) is left to the class that talks to it.
#include "editor/EditorHost.h"

class PluginProcess;

class EngineEditorHost : public EditorHost {
  public:
    // `engine` outlives this object's use.
    explicit EngineEditorHost(PluginProcess& engine) : engine(engine) {}

    PluginAudioData& parameters() override;
    void subscribe(biz::brenzo::util::BZEventListener* listener) override;
    std::uint64_t memoryInUse() override;
    bool running() override;
    EditorStatus status() override;
    // The configured data folder, or the plug-in's own folder when the
    // configuration file is missing or broken.
    std::string dataFolder() override;

  protected:
    PluginProcess& engine;
};
