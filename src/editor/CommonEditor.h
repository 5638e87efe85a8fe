#pragma once
// The plug-in's window: an 800 x 600 picture with the knobs, switches,
// buttons, displays and meters of every parameter laid over it. Shows what
// the host sets, sends what the user changes to the host as automated
// parameter changes (bracketed by begin/end edit), and shows the engine's
// and the loader's reports: output levels, the tempo in use, the sample
// memory in use and the end of a fill.
//
// Threads: the host's GUI thread runs open, close, idle and the control
// callbacks. setParameter and the reports may come from any thread (the
// host's automation thread, the audio thread, the loader thread): they only
// store the news in atomics, and the next idle applies it to the controls
// under the editor's mutex and draws. So the audio thread never waits for
// the GUI, and nothing reaches a control after close.
#include "audio/ParamIndex.h"
#include "events/BZEventListener.h"
#include "gui/ControlListener.h"
#include "gui/Geometry.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace bz::gui {
class AnimKnob;
class Bitmap;
class Control;
class Frame;
class OptionMenu;
class ParamDisplay;
class TextLabel;
class VuMeter;
using BitmapPtr = boost::shared_ptr<Bitmap>;
} // namespace bz::gui

class BZDragLabel;
class BZPlayingMarker;
class CMemorySizeLabel;
class EditorHost;
struct EditorPictures;

class CommonEditor : public bz::gui::ControlListener, public biz::brenzo::util::BZEventListener {
  public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kParamCount = bz::audio::kParamCount;
    // The control tags: 0..20 outside the mixer, the mixer's from 21 on and
    // the key map's menu last.
    static constexpr int kMappingTag = 77;
    static constexpr int kTagCount = kMappingTag + 1;

    // Works for `host`, which outlives it. The pictures are decoded when a
    // window first opens.
    explicit CommonEditor(EditorHost& host);
    ~CommonEditor() override;
    CommonEditor(const CommonEditor&) = delete;
    CommonEditor& operator=(const CommonEditor&) = delete;

    // GUI thread. The window is 800 x 600 units of 1 or 2 pixels (see
    // setHostScale and bz::gui::desktopScale); *rect points at its size,
    // valid while the editor lives.
    bool getRect(bz::gui::Rect** rect);
    // The scale factor a host gives for its window (1.0, 2.0; 0: none, the
    // desktop's setting decides). Takes effect at the next opening. GUI thread.
    void setHostScale(float factor) { hostScale = factor; }
    int getScale() const { return scale; }
    // Builds the controls in a child window of the host's window `ptr`.
    bool open(void* ptr);
    // Builds the controls without a window: for drawing off screen (tests,
    // pictures of the editor). close() ends it as it ends a window. Throws
    // std::runtime_error when a picture is missing.
    void openOffScreen();
    void close();
    bool isOpen();
    // Applies what setParameter and the reports stored, runs the controls'
    // timers and draws what changed.
    void idle();

    // The control that shows parameter `index` follows on the next idle.
    // Any thread.
    void setParameter(std::int32_t index, float value);

    // The toolkit's calls while the user works a control. GUI thread.
    void valueChanged(bz::gui::Control* control) override;
    void controlBeginEdit(bz::gui::Control* control) override;
    void controlEndEdit(bz::gui::Control* control) override;

    // Reports of the engine (levels, tempo, fill end) and of the loader
    // (memory in bytes); see biz::brenzo::util::EventType.
    // Any thread; nothing waits.
    void onEvent(int type, int index, double value) override;
    void onEvent(int type, int index, int value) override;

    // The window content while open, else null. GUI thread.
    bz::gui::Frame* getFrame() const { return frame.get(); }
    // The control with `tag` while open, else null. GUI thread.
    bz::gui::Control* controlByTag(int tag) const;
    BZDragLabel* dragLabel(bool fill) const { return fill ? fillDrag : variationDrag; }
    // Current texts of the labels. GUI thread.
    std::string getTempoText() const;
    std::string getMemoryText() const;
    std::string getTempoRangeText() const;
    std::string getTimeSignatureText() const;
    // The mutex taken around control changes and drawing.
    std::recursive_mutex& getMutex() { return mutex; }

    // Parameter of a tag (-1: the control sends nothing). Any thread.
    static int parameterOfTag(int tag);

  private:
    void buildControls();
    int chooseScale() const;
    void connectReports(bool connect);
    void applyPending();
    void applyParameter(int index, float value);
    void applyReports();
    void automate(int index, float value);
    void automateLinked(int index, float value);
    void showValueInTooltip(int index);
    void refreshStatus();
    void followRhythmWithKit();
    bool engineRunning() const;
    float switchValue(int tag) const;
    float plainValue(int index) const;
    int intValue(int index) const;

    EditorHost& host;
    mutable std::recursive_mutex mutex;
    std::unique_ptr<bz::gui::Frame> frame;

    // Pictures, decoded at the first opening (shared by every editor).
    boost::shared_ptr<const EditorPictures> pictures;

    // Controls while open (owned by the frame).
    std::array<bz::gui::Control*, kTagCount> byTag{};
    std::array<bz::gui::Control*, kParamCount> byParam{};
    std::array<bz::gui::ParamDisplay*, kParamCount> numberDisplays{};
    BZDragLabel* variationDrag = nullptr;
    BZDragLabel* fillDrag = nullptr;
    bz::gui::TextLabel* tempoRangeLabel = nullptr;
    bz::gui::TextLabel* timeSignatureLabel = nullptr;
    bz::gui::TextLabel* tempoLabel = nullptr;
    CMemorySizeLabel* memoryLabel = nullptr;
    bz::gui::VuMeter* meters[2] = {};
    // Rhythms, variations, fills: the entry that plays.
    BZPlayingMarker* playingMarkers[3] = {};

    // Texts that outlive the window (under the mutex).
    std::string memoryString = "0.0 MB";
    std::string tempoString = "0.0 BPM";

    // News from other threads, applied at the next idle.
    std::array<std::atomic<float>, kParamCount> pendingValue{};
    std::array<std::atomic<bool>, kParamCount> pendingFlag{};
    std::atomic<bool> reportsOn{false};
    std::atomic<float> meterLevel[2] = {};
    std::atomic<bool> meterNews{false};
    std::atomic<double> tempoValue{0.0};
    std::atomic<bool> tempoNews{false};
    std::atomic<std::int64_t> memoryBytes{0};
    std::atomic<bool> memoryNews{false};
    std::atomic<bool> fillEnded{false};

    std::uint64_t lastHostIdle = 0;
    float hostScale = 0.0f;
    mutable int desktop = 0; // the desktop's scale once asked
    int scale = 1;
    bz::gui::Rect windowRect = bz::gui::Rect::fromSize(0, 0, kWidth, kHeight);
    // A linked kit change waiting for the rhythm list to rest.
    bool kitFollowPending = false;
    std::uint64_t kitFollowAt = 0;
    bool inIdle = false;
};
