#pragma once
// An editor open off screen with a fake host over a real engine; the host
// writes down the automation and the begin/end edit calls.
#include "editor/CommonEditor.h"
#include "engine/PluginProcess.h"
#include "gui/Control.h"
#include "gui/Frame.h"
#include "shell/EngineEditorHost.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <ostream>
#include <vector>

// The engine reads its kit library and rhythms from the data folder that
// KDR_CONFIG names: the shared test folder.
inline ::testing::Environment* const kSharedDataFolder =
    ::testing::AddGlobalTestEnvironment(new bz::test::SharedDataFolderEnvironment);

// What the editor asked of the host.
enum HostCallKind { kAutomateCall, kBeginEditCall, kEndEditCall };

struct HostCall {
    int opcode;
    int index;
    float value;
    friend bool operator==(const HostCall&, const HostCall&) = default;
    friend std::ostream& operator<<(std::ostream& out, const HostCall& c) {
        const char* name = c.opcode == kAutomateCall    ? "automate"
                           : c.opcode == kBeginEditCall ? "begin"
                                                        : "end";
        return out << name << "(" << c.index << ", " << c.value << ")";
    }
};

inline HostCall automate(int index, float value) {
    return {kAutomateCall, index, value};
}
inline HostCall begin(int index) {
    return {kBeginEditCall, index, 0.0f};
}
inline HostCall end(int index) {
    return {kEndEditCall, index, 0.0f};
}

// A host over an engine of its own. Parameter changes reach the engine and
// the editor as the plug-in passes them on; the user's changes come back as
// the host's echo.
class FakeHost : public EngineEditorHost {
  public:
    explicit FakeHost(boost::shared_ptr<PluginProcess> engine);

    // The host sets a parameter: the engine takes it, the editor shows it.
    void setParameter(int index, float value);
    boost::shared_ptr<PluginProcess> getEngine() const { return engineOwned; }

    void automate(int index, float value) override;
    void beginEdit(int index) override { calls.push_back({kBeginEditCall, index, 0.0f}); }
    void endEdit(int index) override { calls.push_back({kEndEditCall, index, 0.0f}); }
    void hostIdle() override {}

    CommonEditor* editor = nullptr;
    std::vector<HostCall> calls;

  private:
    boost::shared_ptr<PluginProcess> engineOwned;
};

// One editor with its host; the recording is per editor.
class EditedEffect {
    FakeHost host;
    std::unique_ptr<CommonEditor> editor_;

  public:
    EditedEffect();
    ~EditedEffect();

    FakeHost& effect() { return host; }
    CommonEditor& editor() { return *editor_; }
    bz::gui::Frame& frame() { return *editor().getFrame(); }
    bz::gui::Control& control(int tag) { return *editor().controlByTag(tag); }

    // What the editor asked of the host since the last clear.
    std::vector<HostCall>& calls;
    std::vector<HostCall> automation() const;

    // The host changes a parameter; the editor follows at its next idle.
    void hostSets(int index, float value) {
        host.setParameter(index, value);
        editor().idle();
    }
    // One audio block through the engine, so that it re-evaluates its transport.
    void processBlock() {
        constexpr int kFrames = 64;
        static double buffers[16][kFrames];
        double* outputs[16];
        for (int c = 0; c < 16; ++c)
            outputs[c] = buffers[c];
        host.getEngine()->process(nullptr, outputs, kFrames, 0, 16);
    }
    void click(bz::gui::Point where, bz::gui::Buttons buttons = bz::gui::kLButton) {
        frame().mouseDown(where, buttons);
        frame().mouseUp(where, buttons);
        editor().idle();
    }
    static bz::gui::Point centre(const bz::gui::Control& c) {
        return {(c.rect().left + c.rect().right) / 2, (c.rect().top + c.rect().bottom) / 2};
    }
};
