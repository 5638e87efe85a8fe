/*
 * Default editor behaviour: it reports no size, and open only records the host's window and
 * returns false.
 */
#include "shell/AEffEditor.h"

#include "shell/AudioEffect.h"

AEffEditor::AEffEditor(AudioEffect* effect) : effect(effect) {
    if (effect != nullptr)
        effect->setEditor(this);
}

bool AEffEditor::getRect(ERect** rect) {
    if (rect != nullptr)
        *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* ptr) {
    systemWindow = ptr;
    return false;
}
