#pragma once
// The editor as the host sees it: owns the plug-in's CommonEditor, hands it
// the host's calls (open, close, idle, parameter changes) and passes what the
// user does back to the host through the effect.
#include "editor/CommonEditor.h"
#include "shell/AEffEditor.h"
#include "shell/EngineEditorHost.h"

class VstEffect;

class PluginEditor : public AEffEditor, public EngineEditorHost {
  public:
    // Registers with `effect`, which then reports an editor to the host.
    explicit PluginEditor(VstEffect& effect);
    ~PluginEditor() override;

    CommonEditor& commonEditor() { return editor; }

    // AEffEditor: GUI thread but setParameter (any thread).
    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    bool isOpen() override;
    void idle() override;
    void setParameter(std::int32_t index, float value) override;

    // EditorHost: what goes to the host.
    void automate(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    void hostIdle() override;

  private:
    VstEffect& vstEffect;
    CommonEditor editor;
    ERect windowRect{};
};
