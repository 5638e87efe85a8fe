// Runs under xvfb-run: two frames open at once in windows of a "host"
// connection, draw, take a synthetic click, and close cleanly.
#include "gui/AnimKnob.h"
#include "gui/Assets.h"
#include "gui/Frame.h"
#include "gui/OnOffButton.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

using namespace bz::gui;

namespace {

int failures = 0;
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #cond);          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

struct Listener : ControlListener {
    int changes = 0, begins = 0, ends = 0;
    void valueChanged(Control*) override { ++changes; }
    void controlBeginEdit(Control*) override { ++begins; }
    void controlEndEdit(Control*) override { ++ends; }
};

Window childOf(Display* d, Window parent) {
    Window root, par, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, parent, &root, &par, &children, &count);
    Window child = count == 1 ? children[0] : 0;
    if (children)
        XFree(children);
    return child;
}

void pump(Frame& a, Frame* b = nullptr) {
    for (int i = 0; i < 20; ++i) {
        a.idle();
        if (b)
            b->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void click(Display* d, Window w, int x, int y) {
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = d;
        e.xbutton.window = w;
        e.xbutton.x = x;
        e.xbutton.y = y;
        e.xbutton.button = Button1;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        e.xbutton.same_screen = True;
        XSendEvent(d, w, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(d);
}

} // namespace

int main() {
    Display* host = XOpenDisplay(nullptr);
    if (!host) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    int screen = DefaultScreen(host);
    // Side by side, so that neither hides the other.
    auto makeParent = [&](int x) {
        Window w = XCreateSimpleWindow(host, RootWindow(host, screen), x, 0, 800, 600, 0, 0, 0);
        XMapWindow(host, w);
        XSync(host, False);
        return w;
    };
    Window parentA = makeParent(0), parentB = makeParent(810);

    Listener listener;
    auto background = Assets::loadBitmap("Background.png");
    auto frameA = std::make_unique<Frame>(Rect::fromSize(0, 0, 800, 600), background);
    auto frameB = std::make_unique<Frame>(Rect::fromSize(0, 0, 800, 600), background);
    auto link = Assets::loadBitmap("ButtonLink.png");
    auto* switchA = frameA->add(
        std::make_unique<OnOffButton>(Rect::fromSize(166, 361, 60, 60), &listener, 9, link));
    frameA->open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(parentA)));
    frameB->open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(parentB)));
    pump(*frameA, frameB.get());

    Window childA = childOf(host, parentA);
    CHECK(childA != 0);
    CHECK(childOf(host, parentB) != 0 && childOf(host, parentB) != childA);
    XWindowAttributes attributes{};
    XGetWindowAttributes(host, childA, &attributes);
    CHECK(attributes.width == 800 && attributes.height == 600);
    CHECK(attributes.map_state == IsViewable);

    // The background reached the screen: compare a pixel with the picture.
    XImage* image = XGetImage(host, childA, 10, 300, 1, 1, AllPlanes, ZPixmap);
    CHECK(image != nullptr);
    if (image) {
        unsigned long pixel = XGetPixel(image, 0, 0);
        CHECK(pixel != 0); // the background is dark, not black
        XDestroyImage(image);
    }

    // A click on frame A's switch reaches its listener; frame B is not disturbed.
    click(host, childA, 190, 380);
    pump(*frameA, frameB.get());
    CHECK(listener.changes == 1 && listener.begins == 1 && listener.ends == 1);
    CHECK(switchA->value() == 1.0f);

    // Closing A leaves B working; the child window is gone.
    frameA.reset();
    XSync(host, False);
    CHECK(childOf(host, parentA) == 0);
    pump(*frameB);
    // A parent destroyed under an open frame must not kill the process.
    XDestroyWindow(host, parentB);
    XSync(host, False);
    pump(*frameB);
    frameB.reset();

    // A bad parent id is an error, not a crash.
    Frame orphan(Rect::fromSize(0, 0, 100, 100));
    bool threw = false;
    try {
        orphan.open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x7ffffff0)));
    } catch (const std::exception&) {
        threw = true;
    }
    CHECK(threw && !orphan.isOpen());

    XCloseDisplay(host);
    std::printf(failures ? "x11 smoke: %d failures\n" : "x11 smoke: ok\n", failures);
    return failures ? 1 : 0;
}
