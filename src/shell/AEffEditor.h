#pragma once
// Base of a plug-in editor: the window the host opens inside its own.
// Constructing one with an effect registers it there, which makes the
// effect announce an editor to the host; the effect deletes it.
#include <cstdint>

#include "shell/VstAbi.h"

class AudioEffect;

// A key press handed to the editor (effEditKeyDown / effEditKeyUp).
struct VstKeyCode {
    std::int32_t character;
    unsigned char virt;     // virtual key code
    unsigned char modifier; // modifier key bits
};

class AEffEditor {
  public:
    explicit AEffEditor(AudioEffect* effect = nullptr);
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // GUI thread, all of them.
    virtual AudioEffect* getEffect() { return effect; }
    // Points *rect at the editor's size; false when it has none.
    virtual bool getRect(ERect** rect);
    // Opens the editor inside the host's window `ptr`.
    virtual bool open(void* ptr);
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    // A parameter changed; the control that shows it follows. Any thread.
    virtual void setParameter(std::int32_t /*index*/, float /*value*/) {}
    virtual bool setKnobMode(std::int32_t /*mode*/) { return false; }
    virtual bool onKeyDown(VstKeyCode& /*key*/) { return false; }
    virtual bool onKeyUp(VstKeyCode& /*key*/) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }

  protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
