#pragma once
// The Windows PlatformWindow: a child window of the host's window with a
// class of its own, painted from the frame's back buffer with GDI+, ticking
// the frame from a window timer, and dragging files out with OLE.
#include "gui/PlatformWindow.h"

#include <windows.h>

namespace bz::gui {

class Win32Window : public PlatformWindow {
  public:
    // Throws std::runtime_error when `parent` is not a window or the child
    // cannot be created.
    Win32Window(HWND parent, const Rect& size, PlatformEvents& events);
    ~Win32Window() override;

    // Handles the messages waiting for our window (a host's own message
    // loop usually has already). GUI thread.
    void pumpEvents() override;
    void present(const Surface& backBuffer, const std::vector<Rect>& areas) override;
    unsigned long nativeWindow() const override {
        return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window_));
    }
    HWND handle() const { return window_; }
    // OLE drag and drop of one CF_HDROP file.
    DragResult dragFile(const std::string& path, Buttons buttons) override;

    // How often the window's timer ticks the frame.
    static constexpr UINT kTimerMs = 30;

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    Buttons buttonsOf(WPARAM keys) const;

    HWND window_ = nullptr;
    PlatformEvents& events_;
    Rect size_;
    int scale_;                           // pixels per unit
    const Surface* lastBuffer_ = nullptr; // the frame's, valid while we live
    bool tracking_ = false;               // asked for WM_MOUSELEAVE
    bool ticking_ = false;                // inside a timer tick or a pump
};

} // namespace bz::gui
