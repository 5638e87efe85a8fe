// Shows a notice through the platform layer and checks that the caller does
// not wait for it: the call returns at once while the message box, a window
// titled "ERROR", is up on a thread of its own; then closes the box.
//
//   kdr-notice-check
//
// Prints what it saw; exits 0 when the box appeared after the call returned
// and went away when closed.
#include "platform/MessageBox.h"

#include <windows.h>

#include <cstdio>

namespace {

HWND findBox(DWORD waitMs) {
    const DWORD end = GetTickCount() + waitMs;
    do {
        if (HWND box = FindWindowA(nullptr, "ERROR"))
            return box;
        Sleep(50);
    } while (static_cast<int>(end - GetTickCount()) > 0);
    return nullptr;
}

} // namespace

int main() {
    const DWORD before = GetTickCount();
    bz::platform::showMessageBox("ERROR", "A notice that nobody waits for.");
    const DWORD took = GetTickCount() - before;
    std::printf("showMessageBox returned after %lu ms\n", static_cast<unsigned long>(took));
    HWND box = findBox(10000);
    std::printf("message box: %s\n", box != nullptr ? "shown" : "not found");
    if (box == nullptr || took > 1000)
        return 1;
    // The box's OK button answers IDOK; its thread then ends.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    const DWORD end = GetTickCount() + 5000;
    while (IsWindow(box) && static_cast<int>(end - GetTickCount()) > 0)
        Sleep(50);
    std::printf("after OK: %s\n", IsWindow(box) ? "still shown" : "closed");
    return IsWindow(box) ? 1 : 0;
}
