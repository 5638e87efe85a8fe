#pragma once
// The X11 PlatformWindow: a child window in the host's window, on a Display
// connection of its own (so that editors of several plug-in instances, and
// the host's own connection, never see each other's events), drawn by copying
// the frame's back buffer through a cairo Xlib surface.
#include "gui/PlatformWindow.h"

#include <X11/Xlib.h>

typedef struct _cairo_surface cairo_surface_t;

namespace bz::gui {

class XdndSource;

class X11Window : public PlatformWindow {
  public:
    // Throws std::runtime_error when the display cannot be opened or `parent`
    // is not a window.
    X11Window(::Window parent, const Rect& size, PlatformEvents& events);
    ~X11Window() override;

    void pumpEvents() override;
    void present(const Surface& backBuffer, const std::vector<Rect>& areas) override;
    unsigned long nativeWindow() const override { return window_; }
    // Starts an XDND drag of the file as a "text/uri-list" entry and returns
    // at once (kNone); pumpEvents carries the drag on.
    DragResult dragFile(const std::string& path, Buttons buttons) override;
    bool isDragging() const override;
    DragResult lastDragResult() const override { return lastDrag_; }

    ::Display* display() const { return display_; }

  private:
    void dispatch(XEvent& event);
    // Window pixels to units.
    Point units(int x, int y) const;
    Rect units(const Rect& pixels) const;
    void endFinishedDrag();

    ::Display* display_ = nullptr;
    ::Window window_ = 0;
    cairo_surface_t* surface_ = nullptr;
    PlatformEvents& events_;
    Rect size_;
    int scale_ = 1;
    bool destroyed_ = false;
    ::Time lastPress_ = 0;
    unsigned lastButton_ = 0;
    std::unique_ptr<XdndSource> drag_;
    DragResult lastDrag_ = DragResult::kNone;
};

} // namespace bz::gui
