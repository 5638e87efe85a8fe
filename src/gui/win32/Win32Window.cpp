/*
 * Provides the Windows child window of the editor. The constructor registers a window class for
 * this module and creates a child of the host's window, passing `this` as the creation parameter.
 * windowProc later finds the object again through GWLP_USERDATA and routes messages into
 * onMessage. Mouse positions are divided by scale_ into units before PlatformEvents sees them, and
 * a window timer calls platformTimer. The ticking_ flag keeps ticks from nesting during pumpEvents
 * or a drag. present() copies areas of the back buffer to the window and remembers that buffer, so
 * WM_PAINT can repaint from it.
 */
#include "gui/win32/Win32Window.h"

#include "gui/Surface.h"
#include "gui/win32/Gdiplus.h"
#include "gui/win32/OleFileDrag.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

namespace bz::gui {

namespace {

// Identifies our timer in WM_TIMER.
constexpr UINT_PTR kTimerId = 1;
constexpr const char kClassName[] = "BrenzoDarvelaDrumEditor";

void moduleAnchor() {}

HINSTANCE ourModule() {
    HMODULE module = nullptr;
    // Finds the module containing moduleAnchor, which is this code's own module even when that
    // module is a DLL inside the host's process.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&moduleAnchor), &module);
    return module;
}

// Registers the window class of our module once; it stays registered
// until the module is unloaded.
void registerClass(HINSTANCE module, WNDPROC procedure) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A class that is already registered for this module is reused.
    if (GetClassInfoExA(module, kClassName, &existing))
        return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // A registration that fails only because the class now exists is not an error.
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("Cannot register the editor's window class");
}

// A mouse position in units.
Point pointOf(LPARAM lParam, int scale) {
    // Integer division truncates toward zero. Example with scale 2: pixel 5 becomes unit 2, and
    // pixel -1 becomes unit 0.
    return {GET_X_LPARAM(lParam) / scale, GET_Y_LPARAM(lParam) / scale};
}

} // namespace

Win32Window::Win32Window(HWND parent, const Rect& size, PlatformEvents& events)
    : events_(events), size_(size), scale_(std::max(1, events.platformScale())) {
    if (parent == nullptr || !IsWindow(parent))
        throw std::runtime_error("The host gave no parent window for the editor");
    win32::startGdiplus();
    HINSTANCE module = ourModule();
    registerClass(module, &Win32Window::windowProc);
    // The window sits at 0,0 in the parent and measures units×scale pixels. `this` travels as
    // lpParam to WM_NCCREATE.
    window_ = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                              size.width() * scale_, size.height() * scale_, parent, nullptr,
                              module, this);
    if (window_ == nullptr)
        throw std::runtime_error("Cannot create the editor's window");
    SetTimer(window_, kTimerId, kTimerMs, nullptr);
}

Win32Window::~Win32Window() {
    if (window_ != nullptr) {
        KillTimer(window_, kTimerId);
        // User data is cleared first, so messages sent during DestroyWindow fall through to
        // DefWindowProcA instead of reaching this object.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object is stored at WM_NCCREATE so that later messages can find it.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // window_ is null until CreateWindowExA returns and again after WM_DESTROY. Messages in those
    // windows of time get the default handling.
    if (self == nullptr || self->window_ == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return self->onMessage(message, wParam, lParam);
}

Buttons Win32Window::buttonsOf(WPARAM keys) const {
    Buttons buttons = 0;
    if (keys & MK_LBUTTON)
        buttons |= kLButton;
    if (keys & MK_MBUTTON)
        buttons |= kMButton;
    if (keys & MK_RBUTTON)
        buttons |= kRButton;
    if (keys & MK_SHIFT)
        buttons |= kShift;
    if (keys & MK_CONTROL)
        buttons |= kControl;
    // Alt is not among the wParam key flags. A negative GetKeyState value means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        buttons |= kAlt;
    return buttons;
}

LRESULT Win32Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        Buttons buttons = buttonsOf(wParam);
        if (message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK ||
            message == WM_RBUTTONDBLCLK)
            buttons |= kDoubleClick;
        // Focus is taken for keyboard input. Capture keeps the moves and the release arriving even
        // outside the window.
        SetFocus(window_);
        SetCapture(window_);
        events_.platformMouseDown(pointOf(lParam, scale_), buttons);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
        // The button that went up is no longer in wParam: name it.
        Buttons buttons = buttonsOf(wParam);
        buttons |= message == WM_LBUTTONUP   ? kLButton
                   : message == WM_MBUTTONUP ? kMButton
                                             : kRButton;
        // Capture is released only when no mouse button is still held.
        if ((wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0)
            ReleaseCapture();
        events_.platformMouseUp(pointOf(lParam, scale_), buttons);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!tracking_) {
            // WM_MOUSELEAVE has to be requested again after each one. If the request fails,
            // tracking_ stays false and the next move retries.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
            tracking_ = TrackMouseEvent(&track) != FALSE;
        }
        events_.platformMouseMoved(pointOf(lParam, scale_), buttonsOf(wParam));
        return 0;
    case WM_MOUSELEAVE:
        tracking_ = false;
        // WM_MOUSELEAVE carries no position.
        events_.platformMouseExited({-1, -1}, 0);
        return 0;
    case WM_MOUSEWHEEL: {
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Wheel coordinates arrive in screen coordinates.
        ScreenToClient(window_, &where);
        // One notch of 120 becomes 1.0. Example: -240 becomes -2.0.
        float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        events_.platformWheel({where.x / scale_, where.y / scale_}, distance,
                              buttonsOf(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    }
    case WM_TIMER:
        // Skipped while another tick, a pump or a drag is running, so platformTimer never runs
        // inside itself.
        if (wParam == kTimerId && !ticking_) {
            ticking_ = true;
            events_.platformTimer();
            ticking_ = false;
        }
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // paint() covers every pixel
    case WM_DESTROY:
        // From here on, the methods treat the window as gone.
        window_ = nullptr;
        return 0;
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}

void Win32Window::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    const Rect area{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom}; // pixels
    if (lastBuffer_ != nullptr && dc != nullptr) {
        Gdiplus::Graphics graphics(dc);
        // Source copy overwrites the window's pixels, alpha included, instead of blending into
        // them.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(lastBuffer_->image(),
                           Gdiplus::Rect(area.left, area.top, area.width(), area.height()),
                           area.left, area.top, area.width(), area.height(), Gdiplus::UnitPixel);
    }
    EndPaint(window_, &ps);
    // The unit rectangle rounds outward. Example with scale 2: rcPaint right 5 becomes (5+1)/2 =
    // 3.
    if (lastBuffer_ == nullptr) // nothing drawn yet: the frame will
        events_.platformExpose({area.left / scale_, area.top / scale_,
                                (area.right + scale_ - 1) / scale_,
                                (area.bottom + scale_ - 1) / scale_});
}

void Win32Window::pumpEvents() {
    if (window_ == nullptr)
        return;
    const bool wasTicking = ticking_;
    ticking_ = true; // a timer message handled here must not tick again
    MSG message;
    // Only our window's messages are handled, and the loop stops if one of them destroys the
    // window.
    while (window_ != nullptr && PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The previous value is restored, so a pump that runs inside a tick leaves ticking_ on.
    ticking_ = wasTicking;
}

void Win32Window::present(const Surface& backBuffer, const std::vector<Rect>& areas) {
    // The buffer is remembered even when the window is gone, and paint() reads it later.
    lastBuffer_ = &backBuffer;
    if (window_ == nullptr)
        return;
    HDC dc = GetDC(window_);
    if (dc == nullptr)
        return;
    {
        Gdiplus::Graphics graphics(dc);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        // Each area is used as the same pixel rectangle in both the buffer and the window.
        for (const Rect& area : areas)
            graphics.DrawImage(
                backBuffer.image(), Gdiplus::Rect(area.left, area.top, area.width(), area.height()),
                area.left, area.top, area.width(), area.height(), Gdiplus::UnitPixel);
    }
    ReleaseDC(window_, dc);
}

DragResult Win32Window::dragFile(const std::string& path, Buttons buttons) {
    // OLE runs the loop from here on; our capture would only confuse it,
    // and the frame is inside a mouse call: no ticks until the drop.
    ReleaseCapture();
    const bool wasTicking = ticking_;
    // Ticks stay off until dragFileWithOle returns.
    ticking_ = true;
    DragResult result = win32::dragFileWithOle(path, buttons);
    ticking_ = wasTicking;
    return result;
}

int desktopScale() {
    // 192 dots per inch or more: a desktop set for high-density screens.
    HDC screen = GetDC(nullptr);
    // 96 is used when the screen's device context cannot be obtained.
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi >= 192 ? 2 : 1;
}

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, const Rect& size,
                                                     PlatformEvents& events) {
    // On this platform the host's parent handle is an HWND.
    return std::make_unique<Win32Window>(static_cast<HWND>(parent), size, events);
}

} // namespace bz::gui
