// Opens the plug-in's editor in a window of its own under Wine, writes a
// screenshot of it (and SCREENSHOT.png.tooltip.png with a tooltip up) (drawn from the editor's own
// timer: no host idle calls until then), then drags the variation pattern out of the editor (real
// mouse input) onto a drop target window and prints what arrived.
//
//   kdr-editor-check PLUGIN.dll SCREENSHOT.png
//
// Prints "dropped: PATH" (or "dropped: none") and exits 0 when the editor
// opened and the screenshot was written; the caller judges the drop.
#include "gui/win32/Gdiplus.h"
#include "host/PluginHost.h"

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string droppedPath;
int dropCalls = 0;

class RecordingDropTarget : public IDropTarget {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        ++dropCalls;
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        *effect = DROPEFFECT_NONE;
        if (data->GetData(&format, &medium) != S_OK)
            return S_OK;
        HDROP drop = static_cast<HDROP>(medium.hGlobal);
        UINT files = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        char path[MAX_PATH * 2] = {};
        if (files != 1 || DragQueryFileA(drop, 0, path, sizeof path) == 0)
            std::snprintf(path, sizeof path, "<%u files>", files);
        droppedPath = path;
        ReleaseStgMedium(&medium);
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
};

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow(const char* title, int x, int y, int width, int height) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = plainWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "KdrCheckWindow";
        RegisterClassA(&windowClass);
        registered = true;
    }
    RECT area{0, 0, width, height};
    AdjustWindowRect(&area, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowA("KdrCheckWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                         area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Pumps messages for `ms` milliseconds; with `hostIdle`, also sends the
// host's idle call as a host does every 20 ms.
void run(bz::host::PluginHost& host, int ms, bool hostIdle = true) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (hostIdle)
            host.dispatch(effEditIdle);
        Sleep(20);
    }
}

// The client area of `window`: its pixels (0xRRGGBB, row by row), and a
// PNG of it when `path` is given (false when that cannot be written).
bool grab(HWND window, std::vector<unsigned>& pixels, const std::string& path = {}) {
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    bool written = path.empty();
    {
        Gdiplus::Bitmap image(bitmap, nullptr);
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Gdiplus::Color c;
                image.GetPixel(x, y, &c);
                pixels[static_cast<std::size_t>(y) * width + x] = c.GetValue() & 0xFFFFFF;
            }
        CLSID png;
        if (!path.empty() && bz::gui::win32::encoderClsid(L"image/png", png))
            written = image.Save(bz::gui::win32::widen(path).c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return written;
}

int countColours(const std::vector<unsigned>& pixels) {
    return static_cast<int>(std::set<unsigned>(pixels.begin(), pixels.end()).size());
}

int countChanged(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    int changed = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        changed += a[i] != b[i] ? 1 : 0;
    return changed;
}

void sendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void moveTo(POINT p) {
    SetCursorPos(p.x, p.y);
    sendMouse(MOUSEEVENTF_MOVE);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PLUGIN.dll SCREENSHOT.png\n", argv[0]);
        return 2;
    }
    OleInitialize(nullptr);
    bz::gui::win32::startGdiplus();
    bz::host::PluginHost host;
    if (!host.load(argv[1])) {
        std::fprintf(stderr, "kdr-editor-check: %s\n", host.error().c_str());
        return 1;
    }
    host.start();
    ERect* rect = nullptr;
    host.dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr) {
        std::fprintf(stderr, "kdr-editor-check: no editor size\n");
        return 1;
    }
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    HWND hostWindow = makeWindow("Brenzo Darvela Drum", 0, 0, width, height);
    if (host.dispatch(effEditOpen, 0, 0, hostWindow) == 0) {
        std::fprintf(stderr, "kdr-editor-check: the editor did not open\n");
        return 1;
    }
    HWND editor = GetWindow(hostWindow, GW_CHILD);
    std::printf("editor: %dx%d, child window %s\n", width, height, editor ? "yes" : "no");
    // No idle calls: the editor's own window timer must draw it.
    run(host, 2500, false);
    std::vector<unsigned> shot;
    if (!grab(hostWindow, shot, argv[2]) || editor == nullptr)
        return 1;
    std::printf("screenshot: %d colours\n", countColours(shot));

    // The pointer rests on the "Humanize" knob: its tooltip appears after a
    // second, drawn by the window's timer (still no host idle calls).
    POINT knob{355, 545};
    ClientToScreen(editor, &knob);
    moveTo(knob);
    run(host, 300, false);
    std::vector<unsigned> hovering, withTip;
    grab(hostWindow, hovering);
    run(host, 1500, false);
    grab(hostWindow, withTip, std::string(argv[2]) + ".tooltip.png");
    std::printf("tooltip: %d pixels changed\n", countChanged(hovering, withTip));

    // A drop target beside the editor, and a gesture from the variation
    // pattern label (at 125, 31 of the editor) onto it.
    HWND targetWindow = makeWindow("drop target", width + 40, 100, 200, 200);
    RecordingDropTarget target;
    RegisterDragDrop(targetWindow, &target);
    run(host, 500);
    POINT label{135, 38};
    ClientToScreen(editor, &label);
    POINT drop{100, 100};
    ClientToScreen(targetWindow, &drop);
    std::atomic<bool> gestureDone{false};
    std::thread gesture([&] {
        Sleep(300);
        moveTo(label);
        Sleep(150);
        sendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        for (int step = 1; step <= 10; ++step) {
            moveTo({label.x + (drop.x - label.x) * step / 10,
                    label.y + (drop.y - label.y) * step / 10});
            Sleep(60);
        }
        Sleep(200);
        sendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
        gestureDone = true;
    });
    while (!gestureDone)
        run(host, 100);
    gesture.join();
    run(host, 300);
    std::printf("drop calls: %d\n", dropCalls);
    std::printf("dropped: %s\n", droppedPath.empty() ? "none" : droppedPath.c_str());
    RevokeDragDrop(targetWindow);
    host.dispatch(effEditClose);
    DestroyWindow(targetWindow);
    DestroyWindow(hostWindow);
    host.unload();
    OleUninitialize();
    return 0;
}
