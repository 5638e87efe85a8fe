// The plug-in's editor in a real X display (run under xvfb-run), driven by
// the test host as a host drives it: the host opens the editor in a window of
// its own, calls idle, and sees the automation that clicks (made with
// xdotool) cause. A drag from the variation label onto a small XDND drop
// target of ours delivers the pattern file's URI.
#include "host/PluginHost.h"
#include "support/FontCacheRelease.h"
#include "support/TestDataFolder.h"

// gtest before Xlib, whose macros (None, Bool) clash with gtest's names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

// The plug-in reads its kit library and rhythms from the data folder that
// KDR_CONFIG names: the shared test folder.
static ::testing::Environment* const kSharedDataFolder =
    ::testing::AddGlobalTestEnvironment(new bz::test::SharedDataFolderEnvironment);

namespace {

using Clock = std::chrono::steady_clock;

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One connection for the whole run: the server resets whenever its last
// client leaves, and a connection made during a reset fails.
// The drop target runs on a thread of its own, hence XInitThreads first.
Display* hostDisplay() {
    static Display* display = (XInitThreads(), XOpenDisplay(nullptr));
    return display;
}

// The host's own window, as a host creates one for the editor.
struct HostWindow {
    Display* display = hostDisplay();
    Window window = 0;

    HostWindow(int x, int y, int width, int height) {
        if (!display)
            return;
        window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0, 0);
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        XEvent event;
        do
            XNextEvent(display, &event);
        while (event.type != MapNotify);
    }
    ~HostWindow() {
        if (display) {
            XDestroyWindow(display, window);
            XSync(display, False);
        }
    }
    void* id() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)); }

    // Reads the window back from the server and writes it as a PNG.
    bool screenshot(const std::string& path, int width, int height, int& litPixels) {
        XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return false;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        litPixels = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                auto pixel = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
                reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = pixel;
                litPixels += pixel != 0;
            }
        cairo_surface_mark_dirty(surface);
        bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        XDestroyImage(image);
        return ok;
    }
};

// A drop target of ours: a top-level window that announces XDND version 5,
// accepts "text/uri-list" and reads the dropped data. Like a host's own
// window it answers only when pumped, on the thread that calls the editor's
// idle: a drag that waited for it inside idle would never be answered.
class DropTarget {
  public:
    DropTarget(int x, int y, int width, int height) {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0,
                                      0, 0x336699);
        Atom version = 5;
        XChangeProperty(display_, window_, atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&version), 1);
        XSelectInput(display_, window_, StructureNotifyMask);
        XMapRaised(display_, window_);
        XEvent event;
        do
            XNextEvent(display_, &event);
        while (event.type != MapNotify);
    }
    ~DropTarget() {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    bool dropped() const { return dropped_; }
    bool entered() const { return entered_; }
    std::string data() const { return dropped() ? data_ : std::string(); }

  private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    void reply(Window source, Atom type, long l1, long l2, long l3, long l4) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = source;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display_, source, False, NoEventMask, &event);
        XFlush(display_);
    }

  public:
    // Handles what has arrived, without waiting.
    void pump() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage) {
                Atom type = event.xclient.message_type;
                if (type == atom("XdndEnter")) {
                    source_ = static_cast<Window>(event.xclient.data.l[0]);
                    entered_ = static_cast<Atom>(event.xclient.data.l[2]) == atom("text/uri-list");
                } else if (type == atom("XdndPosition")) {
                    reply(source_, atom("XdndStatus"), entered_ ? 1 : 0, 0, 0,
                          static_cast<long>(atom("XdndActionCopy")));
                } else if (type == atom("XdndDrop")) {
                    XConvertSelection(display_, atom("XdndSelection"), atom("text/uri-list"),
                                      atom("KDR_DROP"), window_,
                                      static_cast<Time>(event.xclient.data.l[2]));
                    XFlush(display_);
                }
            } else if (event.type == SelectionNotify && event.xselection.property != None) {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* bytes = nullptr;
                XGetWindowProperty(display_, window_, event.xselection.property, 0, 4096, True,
                                   AnyPropertyType, &type, &format, &count, &after, &bytes);
                if (bytes) {
                    data_.assign(reinterpret_cast<char*>(bytes), count);
                    XFree(bytes);
                }
                reply(source_, atom("XdndFinished"), 1, static_cast<long>(atom("XdndActionCopy")),
                      0, 0);
                dropped_ = true;
            }
        }
    }

  private:
    Display* display_;
    Window window_;
    Window source_ = 0;
    bool entered_ = false;
    bool dropped_ = false;
    std::string data_;
};

class EditorX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(window.display, nullptr) << "no X display (run under xvfb-run)";
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        host.start(44100.0f, 512);
    }
    void TearDown() override {
        if (host.isLoaded())
            host.dispatch(effEditClose);
    }

    // The host's idle calls for `ms` milliseconds.
    void pump(int ms) {
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            host.dispatch(effEditIdle);
            sleepMs(15);
        }
    }
    // Runs xdotool with `args` (the pointer moves in the host window).
    void xdotool(const std::string& args) {
        std::string command = "xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::string at(int x, int y) {
        return "mousemove --sync --window " + std::to_string(window.window) + " " +
               std::to_string(x) + " " + std::to_string(y);
    }
    bool automated(int index, float value) {
        for (const auto& call : host.automation())
            if (call.index == index && call.opt == value)
                return true;
        return false;
    }

    HostWindow window{0, 0, 800, 600};
    bz::host::PluginHost host;
};

} // namespace

TEST_F(EditorX11, OpensDrawsTakesClicksClosesAndReopens) {
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 800);
    EXPECT_EQ(rect->bottom - rect->top, 600);

    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.id()), 1);
    pump(300);
    int lit = 0;
    ASSERT_TRUE(window.screenshot(KDR_BINARY_DIR "/editor_x11.png", 800, 600, lit));
    EXPECT_GT(lit, 800 * 600 / 2) << "the editor drew little of its window";

    // Play/Stop (tag 4 at 659, 64, 50 x 56).
    host.clearCalls();
    xdotool(at(684, 92) + " click 1");
    pump(200);
    EXPECT_TRUE(automated(7, 1.0f));
    EXPECT_EQ(host.countCalls(audioMasterBeginEdit), 1);
    EXPECT_EQ(host.countCalls(audioMasterEndEdit), 1);

    // Accent held: on while down, off when up.
    host.clearCalls();
    xdotool(at(720, 340) + " mousedown 1");
    pump(200);
    EXPECT_TRUE(automated(9, 1.0f));
    xdotool("mouseup 1");
    pump(200);
    EXPECT_TRUE(automated(9, 0.0f));

    // Closed and opened again, it still works.
    host.dispatch(effEditClose);
    pump(50);
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.id()), 1);
    pump(200);
    host.clearCalls();
    xdotool(at(684, 92) + " click 1");
    pump(200);
    EXPECT_TRUE(automated(7, 0.0f));
}

TEST_F(EditorX11, DraggingTheVariationLabelDropsThePatternFileOnATargetOfTheSameThread) {
    // The installed pattern file of the default variation.
    const std::string folder = bz::test::sharedTestDataFolder().folder();
    std::ofstream(folder + "/data/10015.mid") << "MThd";
    DropTarget target(900, 100, 300, 300);
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.id()), 1);
    pump(200);

    // Press on the label, move a little (the drag starts), go to the target
    // and release there. The editor's idle runs the drag meanwhile.
    std::thread user([&] {
        std::string w = std::to_string(window.window);
        std::string script = "xdotool mousemove --sync --window " + w + " 159 45 mousedown 1 " +
                             "sleep 0.3 mousemove --sync --window " + w + " 165 50 sleep 0.3 " +
                             "mousemove --sync 950 150 sleep 0.3 mousemove --sync 960 170 " +
                             "sleep 0.5 mouseup 1";
        std::system(script.c_str());
    });
    // The host's GUI thread: the editor's idle and the target's events in turn.
    auto until = Clock::now() + std::chrono::seconds(10);
    while (!target.dropped() && Clock::now() < until) {
        host.dispatch(effEditIdle);
        target.pump();
        sleepMs(15);
    }
    user.join();
    pump(100);
    ASSERT_TRUE(target.dropped());
    // Rhythm 0 ("100"), "Sub Rhythm" 14 by default: the 15th variation.
    std::string uri = target.data();
    EXPECT_EQ(uri.rfind("file:///", 0), 0u) << uri;
    const std::string tail = "/data/10015.mid\r\n";
    ASSERT_GE(uri.size(), tail.size());
    EXPECT_EQ(uri.substr(uri.size() - tail.size()), tail) << uri;

    // The editor takes clicks again after the drag.
    host.clearCalls();
    xdotool(at(684, 92) + " click 1");
    pump(200);
    EXPECT_TRUE(automated(7, 1.0f));
}

// The GUI thread's cost with the editor open and idle (idle every 16 ms), and
// the process's memory over 100 open/close cycles. Prints the figures; runs
// only when KDR_MEASURE is set.
TEST_F(EditorX11, IdleCostAndMemoryOverOpenCloseCycles) {
    if (std::getenv("KDR_MEASURE") == nullptr)
        GTEST_SKIP() << "KDR_MEASURE is not set";
    auto threadCpuMs = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
               usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
    };
    auto residentKb = [] {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    };
    xdotool("mousemove 1690 690");
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.id()), 1);
    pump(500);
    const double cpuBefore = threadCpuMs();
    const auto wallBefore = Clock::now();
    for (int i = 0; i < 625; ++i) { // 10 s at 16 ms
        host.dispatch(effEditIdle);
        sleepMs(16);
    }
    const double wallMs =
        std::chrono::duration<double, std::milli>(Clock::now() - wallBefore).count();
    std::printf("GUI thread, editor idle: %.2f %% of a core (%.0f ms CPU in %.0f ms)\n",
                100.0 * (threadCpuMs() - cpuBefore) / wallMs, threadCpuMs() - cpuBefore, wallMs);
    host.dispatch(effEditClose);

    long afterTen = 0;
    for (int cycle = 1; cycle <= 100; ++cycle) {
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.id()), 1);
        for (int i = 0; i < 3; ++i) {
            host.dispatch(effEditIdle);
            sleepMs(5);
        }
        host.dispatch(effEditClose);
        if (cycle == 10)
            afterTen = residentKb();
    }
    std::printf("Resident memory: %ld kB after 10 open/close cycles, %ld kB after 100\n", afterTen,
                residentKb());
}

// Pictures of the editor for the documentation, taken from the real plug-in
// with its installed kits: while a kit loads, and with a variation change
// waiting for the bar end. Runs only when KDR_SCREENSHOTS names the folder
// to write to (scripts/editor-screenshots).
TEST_F(EditorX11, Screenshots) {
    const char* folder = std::getenv("KDR_SCREENSHOTS");
    if (folder == nullptr)
        GTEST_SKIP() << "KDR_SCREENSHOTS is not set";
    const std::string suffix =
        std::getenv("KDR_SCREENSHOT_SUFFIX") ? std::getenv("KDR_SCREENSHOT_SUFFIX") : "";
    // The bundle's own data, not the small test kit.
    host.unload();
    ::unsetenv("KDR_CONFIG");
    ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
    host.start(44100.0f, 512);
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    HostWindow big(0, 0, width, height);
    xdotool("mousemove 1690 1290"); // no tooltip in the picture
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, big.id()), 1);

    std::vector<std::vector<float>> buffers(16, std::vector<float>(512));
    float* outputs[16];
    for (int c = 0; c < 16; ++c)
        outputs[c] = buffers[c].data();
    // The host's threads in one loop: audio blocks in real time, then idle.
    auto run = [&](int ms) {
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            host.processReplacing(nullptr, outputs, 512);
            host.dispatch(effEditIdle);
            sleepMs(11);
        }
    };
    int lit = 0;
    run(1000); // the first block asks for the default kit: it is loading now
    EXPECT_TRUE(big.screenshot(std::string(folder) + "/editor-loading" + suffix + ".png", width,
                               height, lit));
    run(6000);                   // loaded
    host.setParameter(5, 1.0f);  // internal tempo
    host.setParameter(7, 1.0f);  // play
    host.setParameter(16, 0.0f); // variations without fills
    run(700);
    host.setParameter(2, 5 / 23.0f); // the sixth variation, from the next bar
    run(300);
    EXPECT_TRUE(big.screenshot(std::string(folder) + "/editor-pending" + suffix + ".png", width,
                               height, lit));
    host.dispatch(effEditClose);
}

KDR_RELEASE_FONT_CACHES_AT_EXIT
