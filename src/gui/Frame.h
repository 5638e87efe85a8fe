#pragma once
// The root of a view tree: the editor's window content. A Frame can draw
// itself off screen at any time (render); between open and close it also owns
// a child window of the host's window and a back buffer, and idle() pumps the
// window's events, fires timers, shows tooltips and redraws dirty views.
//
// Typical use by an editor:
//   frame = std::make_unique<Frame>(Rect::fromSize(0, 0, 800, 600), background);
//   frame->setTooltipsEnabled(true, 1000);
//   auto* knob = frame->add(std::make_unique<AnimKnob>(...));
//   frame->open(parentWindowId);     // effEditOpen
//   frame->idle();                   // effEditIdle, every 50-100 ms
//   frame.reset();                   // effEditClose: window and views go
#include "gui/PlatformWindow.h"
#include "gui/Timer.h"
#include "gui/Tooltip.h"
#include "gui/ViewContainer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace bz::gui {

class Surface;

class Frame : public ViewContainer, private PlatformEvents {
  public:
    // `size` should start at 0, 0.
    explicit Frame(const Rect& size, const BitmapPtr& background = BitmapPtr());
    ~Frame() override; // closes the window first

    // Creates the child window inside the host's window `parent` (an X11
    // Window id on Linux). Throws std::runtime_error when that fails. GUI thread.
    void open(void* parent);
    // Pixels per unit of the window opened next (2 on high-density screens).
    void setScale(int scale) { scale_ = scale > 1 ? scale : 1; }
    int scale() const { return scale_; }
    void close();
    bool isOpen() const { return window_ != nullptr; }
    PlatformWindow* platformWindow() const { return window_.get(); }

    // GUI thread: pumps window events without blocking, fires due timers,
    // shows a tooltip whose delay has passed, and draws what became dirty.
    void idle();
    void idleAt(TimeMs now);

    // Input, as the window delivers it (tests call these directly).
    void mouseDown(Point where, Buttons buttons);
    void mouseMoved(Point where, Buttons buttons);
    void mouseUp(Point where, Buttons buttons);
    void wheel(Point where, float distance, Buttons buttons);
    void mouseExited(Point where, Buttons buttons);
    // Ends a mouse gesture in progress as if the button were released where
    // the pointer was last seen (the window is closing under it).
    void endGesture();

    // Drags the file `path` out of the window (see PlatformWindow::dragFile);
    // the mouse gesture that started it ends with it. Without a window, or
    // when a drag handler is set (tests), the handler answers. GUI thread.
    DragResult dragFile(const std::string& path, Buttons buttons);
    void setDragHandler(std::function<DragResult(const std::string&)> handler) {
        dragHandler_ = std::move(handler);
    }

    // An area to draw again at the next idle. GUI thread.
    void invalidRect(const Rect& area);

    // Draws the whole frame into `target` (its top-left is the frame's).
    void render(Surface& target);
    // Renders off screen and writes a PNG; false when it cannot be written.
    bool renderToPng(const std::string& path);

    // While a modal view is set, it alone receives the mouse (pop-up lists,
    // the splash picture). Null clears it.
    void setModalView(View* view);
    View* modalView() const { return modal_; }
    View* mouseCapture() const { return capture_; }

    // Tooltips appear when the pointer rests `delayMs` on a view with a tooltip.
    void setTooltipsEnabled(bool enabled, int delayMs = 1000);
    bool isTooltipShown() const { return tooltip_.isVisible(); }
    const std::string& tooltipText() const { return tooltip_.text(); }

    // Taken while views are drawn and timers fire, so that another thread may
    // change controls under the same mutex. Null: no lock.
    void setDrawMutex(std::recursive_mutex* mutex) { drawMutex_ = mutex; }
    // The frame's clock: milliseconds, steady.
    TimeMs now() const { return clock_(); }
    // Replaces the clock used for tooltips and meters (tests).
    void setClock(std::function<TimeMs()> clock) { clock_ = std::move(clock); }

    // Clears every reference the frame holds to `view` (it is being removed).
    void forgetView(View* view);

    void drawArea(DrawContext& context, const Rect& area) override;
    void collectDirty(std::vector<Rect>& out) override;

  private:
    void platformMouseDown(Point where, Buttons buttons) override { mouseDown(where, buttons); }
    void platformMouseMoved(Point where, Buttons buttons) override { mouseMoved(where, buttons); }
    void platformMouseUp(Point where, Buttons buttons) override { mouseUp(where, buttons); }
    void platformWheel(Point where, float distance, Buttons buttons) override {
        wheel(where, distance, buttons);
    }
    void platformMouseExited(Point where, Buttons buttons) override { mouseExited(where, buttons); }
    void platformExpose(const Rect& area) override { invalidRect(area); }
    void platformTimer() override { idle(); }
    int platformScale() const override { return scale_; }

    View* hitTest(Point where);
    void setHover(View* view, Point where, Buttons buttons);
    void redrawDirty();

    std::unique_ptr<PlatformWindow> window_;
    std::unique_ptr<Surface> backBuffer_;
    int scale_ = 1;
    std::vector<Rect> pending_;
    View* capture_ = nullptr;
    View* hover_ = nullptr;
    View* modal_ = nullptr;
    Tooltip tooltip_;
    bool tooltipsEnabled_ = false;
    int tooltipDelay_ = 1000;
    TimeMs hoverSince_ = 0;
    Point pointer_;
    std::recursive_mutex* drawMutex_ = nullptr;
    std::function<TimeMs()> clock_;
    std::function<DragResult(const std::string&)> dragHandler_;
};

} // namespace bz::gui
