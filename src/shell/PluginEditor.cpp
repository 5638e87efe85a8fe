/*
 * Bridges the host's editor calls to the CommonEditor it owns, and that editor's requests back to
 * the host through the VstEffect. The CommonEditor is built with this object, so it reaches the
 * engine through the EngineEditorHost base.
 */
#include "shell/PluginEditor.h"

#include "engine/PluginProcess.h"
#include "shell/VstEffect.h"

PluginEditor::PluginEditor(VstEffect& effect)
    : AEffEditor(&effect), EngineEditorHost(*effect.getEngine()), vstEffect(effect), editor(*this) {
}

PluginEditor::~PluginEditor() {
    editor.close();
}

bool PluginEditor::getRect(ERect** rect) {
    bz::gui::Rect* size = nullptr;
    if (rect == nullptr || !editor.getRect(&size))
        return false;
    // The returned pointer must stay valid after this returns, so the rectangle lives in a member
    // that the next call overwrites; each coordinate is narrowed to 16 bits.
    windowRect =
        ERect{static_cast<std::int16_t>(size->top), static_cast<std::int16_t>(size->left),
              static_cast<std::int16_t>(size->bottom), static_cast<std::int16_t>(size->right)};
    *rect = &windowRect;
    return true;
}

bool PluginEditor::open(void* ptr) {
    AEffEditor::open(ptr);
    if (editor.open(ptr))
        return true;
    // Pairs the base open with a base close when the editor fails, as close() does after a
    // successful open.
    AEffEditor::close();
    return false;
}

void PluginEditor::close() {
    editor.close();
    AEffEditor::close();
}

bool PluginEditor::isOpen() {
    return editor.isOpen();
}

void PluginEditor::idle() {
    editor.idle();
}

void PluginEditor::setParameter(std::int32_t index, float value) {
    editor.setParameter(index, value);
}

void PluginEditor::automate(int index, float value) {
    vstEffect.setParameterAutomated(index, value);
}

void PluginEditor::beginEdit(int index) {
    vstEffect.beginEdit(index);
}

void PluginEditor::endEdit(int index) {
    vstEffect.endEdit(index);
}

void PluginEditor::hostIdle() {
    vstEffect.masterIdle();
}
