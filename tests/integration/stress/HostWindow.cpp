/*
 * Gives the plug-in editor a parent window on an X display when the build has X11 and a display is
 * reachable; otherwise open returns null. The window is created black at the origin with the
 * requested size, mapped and flushed at once, and its X window id is the handle passed to the
 * editor.
 */
#include "HostWindow.h"

#include <cstdint>
#include <cstdlib>

#ifdef KDR_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace bz::test {

#ifdef KDR_HAVE_X11
namespace {

class X11HostWindow : public HostWindow {
  public:
    X11HostWindow(Display* display, int width, int height) : display(display) {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
        XMapWindow(display, window);
        XFlush(display);
    }
    // Also closes the display connection that open handed over, so each window holds its own
    // connection.
    ~X11HostWindow() override {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    void* handle() const override {
        // The X window id is an integer, widened to uintptr_t before becoming a pointer-sized
        // handle.
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    }
    void pump() override {
        // Pending events are read and dropped without any handling.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }

  private:
    Display* display;
    ::Window window = 0;
};

} // namespace

std::unique_ptr<HostWindow> HostWindow::open(int width, int height) {
    const char* name = std::getenv("DISPLAY");
    // An unset or empty DISPLAY returns null before XOpenDisplay(nullptr) tries to connect.
    if (name == nullptr || *name == '\0')
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    return std::make_unique<X11HostWindow>(display, width, height);
}
#else
std::unique_ptr<HostWindow> HostWindow::open(int, int) {
    return nullptr;
}
#endif

} // namespace bz::test
