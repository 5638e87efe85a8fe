#pragma once
// An effect with its editor open off screen, and a host callback that writes
// down the automation and the begin/end edit calls.
#include "editor/CommonEditor.h"
#include "engine/PluginProcess.h"
#include "gui/Control.h"
#include "gui/Frame.h"
#include "shell/VstEffect.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// The engine reads its kit library and rhythms from the data folder that
// KDR_CONFIG names: the shared test folder.
inline ::testing::Environment* const kSharedDataFolder =
    ::testing::AddGlobalTestEnvironment(new bz::test::SharedDataFolderEnvironment);

struct HostCall {
    int opcode;
    int index;
    float value;
    friend bool operator==(const HostCall&, const HostCall&) = default;
    friend std::ostream& operator<<(std::ostream& out, const HostCall& c) {
        const char* name = c.opcode == audioMasterAutomate    ? "automate"
                           : c.opcode == audioMasterBeginEdit ? "begin"
                                                              : "end";
        return out << name << "(" << c.index << ", " << c.value << ")";
    }
};

inline HostCall automate(int index, float value) {
    return {audioMasterAutomate, index, value};
}
inline HostCall begin(int index) {
    return {audioMasterBeginEdit, index, 0.0f};
}
inline HostCall end(int index) {
    return {audioMasterEndEdit, index, 0.0f};
}

// One effect with a recording host; the recording is per effect.
class EditedEffect {
  public:
    EditedEffect();
    ~EditedEffect();

    VstEffect& effect() { return *effect_; }
    CommonEditor& editor() { return *static_cast<CommonEditor*>(effect_->getEditor()); }
    bz::gui::Frame& frame() { return *editor().getFrame(); }
    bz::gui::Control& control(int tag) { return *editor().controlByTag(tag); }

    // What the editor asked of the host since the last clear.
    std::vector<HostCall> calls;
    std::vector<HostCall> automation() const;

    // The host changes a parameter; the editor follows at its next idle.
    void hostSets(int index, float value) {
        effect_->setParameter(index, value);
        editor().idle();
    }
    // One audio block through the engine, so that it re-evaluates its transport.
    void processBlock() {
        constexpr int kFrames = 64;
        static double buffers[16][kFrames];
        double* outputs[16];
        for (int c = 0; c < 16; ++c)
            outputs[c] = buffers[c];
        effect_->getEngine()->process(nullptr, outputs, kFrames, 0, 16);
    }
    void click(bz::gui::Point where, bz::gui::Buttons buttons = bz::gui::kLButton) {
        frame().mouseDown(where, buttons);
        frame().mouseUp(where, buttons);
        editor().idle();
    }
    static bz::gui::Point centre(const bz::gui::Control& c) {
        return {(c.rect().left + c.rect().right) / 2, (c.rect().top + c.rect().bottom) / 2};
    }

  private:
    static std::intptr_t callback(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                  std::intptr_t value, void* ptr, float opt);
    std::unique_ptr<VstEffect> effect_;
};
