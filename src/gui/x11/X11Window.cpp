/*
 * Provides the X11 child window of the editor. It opens its own Display connection and creates a
 * window inside the host's window along with a Cairo Xlib surface for it. pumpEvents reads X
 * events and turns them into PlatformEvents calls in units. Requests to the server run inside an
 * ErrorTrap, which swaps in a process-wide Xlib error handler so that errors on this connection
 * are recorded instead of ending the process. A file drag is handed to an XdndSource, which
 * consumes events while it lasts. When it finishes, its result is kept in lastDrag_, because
 * dragFile itself returns at once.
 */
#include "gui/x11/X11Window.h"

#include "gui/Surface.h"
#include "gui/x11/XdndSource.h"

#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace bz::gui {

namespace {

// Xlib has one error handler per process, and its default one ends the
// process. While we talk to the server we put ours in place: errors on our
// connections are remembered, others go to the handler we replaced.
std::recursive_mutex trapMutex;
// This is the handler the outermost trap replaced, and it is put back when that trap closes.
XErrorHandler previousHandler = nullptr;
// Only errors on this display are trapped. It is set only while the trap depth is above zero.
Display* trappedDisplay = nullptr;
// Reset when the outermost trap opens. A later error overwrites an earlier one.
int trappedError = 0;
int trapDepth = 0; // traps of the thread that holds trapMutex

int trapHandler(Display* display, XErrorEvent* error) {
    if (display == trappedDisplay) {
        trappedError = error->error_code;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

// A trap inside a trap (a drag started while events are pumped) keeps the
// outer one's handler and display.
class ErrorTrap {
  public:
    // The mutex is recursive, so the same thread can nest traps while other threads wait. The lock
    // is taken before trapDepth is read.
    explicit ErrorTrap(Display* display) : lock_(trapMutex) {
        if (trapDepth++ > 0)
            return;
        trappedDisplay = display;
        trappedError = 0;
        previousHandler = XSetErrorHandler(trapHandler);
    }
    ~ErrorTrap() {
        // The sync comes before the handler is restored, so errors from requests sent inside the
        // trap still reach trapHandler.
        XSync(trappedDisplay, False);
        if (--trapDepth > 0)
            return;
        XSetErrorHandler(previousHandler);
        trappedDisplay = nullptr;
    }
    // Waits for the server and answers the last error code (0: none).
    int sync() {
        XSync(trappedDisplay, False);
        return trappedError;
    }

  private:
    std::lock_guard<std::recursive_mutex> lock_;
};

Buttons modifiers(unsigned state) {
    Buttons b = 0;
    if (state & ShiftMask)
        b |= kShift;
    if (state & ControlMask)
        b |= kControl;
    // Mod1 is reported as Alt.
    if (state & Mod1Mask)
        b |= kAlt;
    return b;
}

Buttons heldButtons(unsigned state) {
    Buttons b = modifiers(state);
    if (state & Button1Mask)
        b |= kLButton;
    if (state & Button2Mask)
        b |= kMButton;
    if (state & Button3Mask)
        b |= kRButton;
    return b;
}

Buttons buttonBit(unsigned button) {
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    // Wheel buttons 4 and 5 and any further buttons map to no bit.
    default:
        return 0;
    }
}

// This is measured in server time, in milliseconds, between two presses of the same button.
constexpr ::Time kDoubleClickMs = 400;

} // namespace

X11Window::X11Window(::Window parent, const Rect& size, PlatformEvents& events)
    : events_(events), size_(size), scale_(std::max(1, events.platformScale())) {
    // The window uses a connection of its own, separate from the host's.
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("Cannot open the X display");
    bool created = false;
    {
        ErrorTrap trap(display_);
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                                StructureNotifyMask;
        // The window is placed at the unit position given by size and scaled to pixels.
        window_ = XCreateWindow(display_, parent, size.left * scale_, size.top * scale_,
                                static_cast<unsigned>(size.width() * scale_),
                                static_cast<unsigned>(size.height() * scale_), 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWEventMask, &attributes);
        XWindowAttributes info{};
        // The first sync catches errors from XCreateWindow, such as a bad parent. The second
        // catches those from XGetWindowAttributes, which also answers 0 on failure.
        if (trap.sync() == 0 && XGetWindowAttributes(display_, window_, &info) &&
            trap.sync() == 0) {
            XStoreName(display_, window_, "Brenzo Darvela Drum");
            XMapWindow(display_, window_);
            surface_ = cairo_xlib_surface_create(display_, window_, info.visual,
                                                 size.width() * scale_, size.height() * scale_);
            // The back buffer is copied in units, like everything drawn.
            cairo_surface_set_device_scale(surface_, scale_, scale_);
            created = true;
        }
    }
    // The display is closed here because a constructor that throws never runs the destructor.
    if (!created) {
        XCloseDisplay(display_);
        throw std::runtime_error("Cannot create the editor window in the host's window");
    }
}

X11Window::~X11Window() {
    {
        ErrorTrap trap(display_);
        drag_.reset(); // a drag in progress is cancelled
    }
    // The surface is finished before the window is destroyed, so Cairo is done with the drawable.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    {
        ErrorTrap trap(display_);
        // Skipped when a DestroyNotify has already been seen for our window.
        if (!destroyed_)
            XDestroyWindow(display_, window_);
    }
    XCloseDisplay(display_);
}

void X11Window::pumpEvents() {
    ErrorTrap trap(display_);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // A drag in progress takes its own events (the pointer is grabbed).
        if (drag_ && drag_->handle(event)) {
            // A finished drag is ended here, and its result is stored.
            endFinishedDrag();
            continue;
        }
        if (event.type == MotionNotify) {
            // Only the newest position of a burst of moves matters.
            while (XPending(display_) > 0) {
                XEvent next;
                XPeekEvent(display_, &next);
                if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
                    break;
                // Example: three queued moves on the same window dispatch only the last one.
                XNextEvent(display_, &event);
            }
        }
        dispatch(event);
    }
    // Timeouts are checked even when no events arrived.
    if (drag_) {
        drag_->checkTimeouts();
        endFinishedDrag();
    }
}

void X11Window::endFinishedDrag() {
    if (drag_ && drag_->finished()) {
        lastDrag_ = drag_->result();
        drag_.reset();
    }
}

bool X11Window::isDragging() const {
    return drag_ != nullptr;
}

void X11Window::dispatch(XEvent& event) {
    switch (event.type) {
    case Expose:
        // The rectangle is rounded outward to whole units.
        events_.platformExpose(units(Rect::fromSize(event.xexpose.x, event.xexpose.y,
                                                    event.xexpose.width, event.xexpose.height)));
        break;
    case ButtonPress: {
        Point where = units(event.xbutton.x, event.xbutton.y);
        unsigned button = event.xbutton.button;
        if (button == Button4 || button == Button5) {
            // Button 4 counts as +1 notch and button 5 as -1.
            events_.platformWheel(where, button == Button4 ? 1.0f : -1.0f,
                                  heldButtons(event.xbutton.state));
            break;
        }
        Buttons buttons = heldButtons(event.xbutton.state) | buttonBit(button);
        // Example: presses of one button at 1000 and 1300 make a double click. A third press at
        // 1600 is also within 400 of 1300, so it counts as a double click too.
        if (button == lastButton_ && event.xbutton.time - lastPress_ < kDoubleClickMs)
            buttons |= kDoubleClick;
        lastButton_ = button;
        lastPress_ = event.xbutton.time;
        // Buttons without a bit still update lastButton_ and lastPress_, but they send no
        // mouse-down.
        if (buttonBit(button))
            events_.platformMouseDown(where, buttons);
        break;
    }
    case ButtonRelease: {
        unsigned button = event.xbutton.button;
        if (buttonBit(button))
            events_.platformMouseUp(units(event.xbutton.x, event.xbutton.y),
                                    modifiers(event.xbutton.state) | buttonBit(button));
        break;
    }
    case MotionNotify:
        events_.platformMouseMoved(units(event.xmotion.x, event.xmotion.y),
                                   heldButtons(event.xmotion.state));
        break;
    case EnterNotify:
        // Entering the window is reported as a move.
        events_.platformMouseMoved(units(event.xcrossing.x, event.xcrossing.y),
                                   heldButtons(event.xcrossing.state));
        break;
    case LeaveNotify:
        events_.platformMouseExited(units(event.xcrossing.x, event.xcrossing.y),
                                    heldButtons(event.xcrossing.state));
        break;
    case DestroyNotify:
        // The host destroyed our window, so later calls skip requests on it.
        if (event.xdestroywindow.window == window_)
            destroyed_ = true;
        break;
    default:
        break;
    }
}

Point X11Window::units(int x, int y) const {
    // Floor division: pixel -1 is unit -1, not 0.
    auto unit = [this](int v) { return v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_); };
    return {unit(x), unit(y)};
}

Rect X11Window::units(const Rect& pixels) const {
    Point topLeft = units(pixels.left, pixels.top);
    // The bottom-right corner rounds up. Example with scale 2: right 5 becomes units(6) = 3.
    Point bottomRight = units(pixels.right + scale_ - 1, pixels.bottom + scale_ - 1);
    return Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void X11Window::present(const Surface& backBuffer, const std::vector<Rect>& areas) {
    if (destroyed_ || areas.empty())
        return;
    ErrorTrap trap(display_);
    cairo_t* cr = cairo_create(surface_);
    for (const Rect& area : areas)
        cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    // Source replaces the window's pixels, alpha included.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, backBuffer.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushing Cairo first and then Xlib sends the drawing to the server now.
    cairo_surface_flush(surface_);
    XFlush(display_);
}

DragResult X11Window::dragFile(const std::string& path, Buttons buttons) {
    // The button held chooses the drop button; the other one cancels.
    unsigned drop = 0, cancel = 0;
    // Left wins when both left and right are held. Middle alone starts no drag.
    if (buttons & kLButton) {
        drop = Button1;
        cancel = Button3;
    } else if (buttons & kRButton) {
        drop = Button3;
        cancel = Button1;
    } else {
        return DragResult::kNone;
    }
    // Only one drag can run at a time, and none once the window is gone.
    if (destroyed_ || drag_)
        return DragResult::kNone;
    ErrorTrap trap(display_);
    drag_ = std::make_unique<XdndSource>(display_, window_);
    // The path is offered as a uri-list entry ending in CRLF. If the start fails, there is no
    // drag.
    if (!drag_->start(fileUri(path) + "\r\n", drop, cancel))
        drag_.reset();
    // The drag's real result shows up later in lastDrag_, through endFinishedDrag.
    return DragResult::kNone;
}

int desktopScale() {
    // A GDK_SCALE of 2 or more is enough.
    if (const char* gdk = std::getenv("GDK_SCALE"))
        if (std::atoi(gdk) >= 2)
            return 2;
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int scale = 1;
    if (const char* resources = XResourceManagerString(display)) {
        std::string text = resources;
        auto at = text.find("Xft.dpi:");
        // atof reads the number after the 8-character key. Example: "Xft.dpi: 192" gives 2.
        if (at != std::string::npos && std::atof(text.c_str() + at + 8) >= 192.0)
            scale = 2;
    }
    XCloseDisplay(display);
    return scale;
}

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, const Rect& size,
                                                     PlatformEvents& events) {
    // On this platform the parent pointer carries the window's XID as an integer.
    auto id = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(parent));
    if (id == 0)
        throw std::runtime_error("No parent window for the editor");
    return std::make_unique<X11Window>(id, size, events);
}

} // namespace bz::gui
