#pragma once
// The window-system side of a Frame: a child window inside the host's window,
// its events and the copy of the back buffer to the screen. The X11
// implementation lives in gui/x11; nothing else includes window-system headers.
#include "gui/FileDrag.h"
#include "gui/Geometry.h"
#include "gui/MouseEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace bz::gui {

class Surface;

// Events a PlatformWindow delivers while it pumps; implemented by Frame.
class PlatformEvents {
  public:
    virtual ~PlatformEvents() = default;
    virtual void platformMouseDown(Point where, Buttons buttons) = 0;
    virtual void platformMouseMoved(Point where, Buttons buttons) = 0;
    virtual void platformMouseUp(Point where, Buttons buttons) = 0;
    virtual void platformWheel(Point where, float distance, Buttons buttons) = 0;
    virtual void platformMouseExited(Point where, Buttons buttons) = 0;
    // Part of the window must be drawn again.
    virtual void platformExpose(const Rect& area) = 0;
    // The window's own timer ticked (Windows): do what the host's idle call
    // does. Backends without a timer never call it.
    virtual void platformTimer() {}
    // Pixels per unit the window is made with (2 on high-density screens):
    // the window is size x scale pixels, and positions in these events are
    // in units.
    virtual int platformScale() const { return 1; }
};

class PlatformWindow {
  public:
    virtual ~PlatformWindow() = default; // destroys the window

    // Handles every event waiting, without blocking. GUI thread.
    virtual void pumpEvents() = 0;
    // Copies the given areas of the back buffer to the window. GUI thread.
    virtual void present(const Surface& backBuffer, const std::vector<Rect>& areas) = 0;
    // The window-system id of our child window (an X11 Window on Linux).
    virtual unsigned long nativeWindow() const = 0;
    // Offers the file `path` to other programs while the mouse button in
    // `buttons` stays down, until it is dropped or the drag is cancelled
    // (Escape or the other button). A window system whose drag runs its own
    // loop (one that keeps serving the thread's other windows) returns when
    // the drag has ended, with its result. One whose drag is carried on by
    // pumpEvents (X11: a drop target on the same thread must be able to
    // answer) returns kNone at once; isDragging is true until it ends and
    // lastDragResult then tells how. GUI thread.
    virtual DragResult dragFile(const std::string& path, Buttons buttons) {
        (void)path;
        (void)buttons;
        return DragResult::kNone;
    }
    virtual bool isDragging() const { return false; }
    virtual DragResult lastDragResult() const { return DragResult::kNone; }
};

// Pixels per unit the desktop asks for: 2 when it is set for high-density
// screens (on X11: GDK_SCALE of 2 or more, or an Xft.dpi resource of 192 or
// more), else 1. GUI thread.
int desktopScale();

// Creates a child window of `size` inside the host's window `parent` (an X11
// Window id on Linux, as the host hands it to the editor) and shows it.
// Throws std::runtime_error when there is no display or no such parent.
std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, const Rect& size,
                                                     PlatformEvents& events);

} // namespace bz::gui
