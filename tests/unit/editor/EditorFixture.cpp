/*
 * Joins a fake host to a real engine and an off-screen editor for the tests. A parameter the host
 * sets goes to the engine first, then to the editor, clamped into 0..1, or replaced by the
 * engine's default when it is NaN. Each automation is applied like a host change and also
 * recorded. The editor is opened after the host points at it, and the calls made while it opens
 * are cleared.
 */
#include "EditorFixture.h"

#include "support/FontCacheRelease.h"

#include "audio/PluginAudioData.h"

#include <algorithm>
#include <cmath>

FakeHost::FakeHost(boost::shared_ptr<PluginProcess> engine)
    : EngineEditorHost(*engine), engineOwned(std::move(engine)) {}

void FakeHost::setParameter(int index, float value) {
    // Indexes outside the editor's parameter count are dropped, so neither the engine nor the
    // editor sees them.
    if (index < 0 || index >= CommonEditor::kParamCount)
        return;
    engine.setParameter(index, value);
    // The editor shows the value as the engine holds it: inside 0..1.
    const float held = std::isnan(value) ? engine.getAudioData()->getDefault(index)
                                         : std::clamp(value, 0.0f, 1.0f);
    if (editor)
        editor->setParameter(index, held);
}

void FakeHost::automate(int index, float value) {
    setParameter(index, value);
    calls.push_back({kAutomateCall, index, value});
}

EditedEffect::EditedEffect()
    : host(boost::shared_ptr<PluginProcess>(new PluginProcess())),
      editor_(std::make_unique<CommonEditor>(host)), calls(host.calls) {
    host.editor = editor_.get();
    editor().openOffScreen();
    calls.clear();
}

EditedEffect::~EditedEffect() {
    editor_->close();
    // editor_ is destroyed right after this body, so the host must stop pointing at it first.
    host.editor = nullptr;
}

std::vector<HostCall> EditedEffect::automation() const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.opcode == kAutomateCall)
            out.push_back(c);
    return out;
}

KDR_RELEASE_FONT_CACHES_AT_EXIT
