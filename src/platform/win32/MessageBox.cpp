// Notices on Windows: MessageBoxA with no owner, shown from a thread of its
// own, so the call returns at once (the host's thread and the loader thread
// never wait for the user). A box already shown stays until its OK.
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <windows.h>

namespace bz::platform {

namespace {

void toStandardError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

struct Notice {
    std::string caption;
    std::string text;
    HMODULE module; // our own module, kept loaded while the box is up
};

void moduleAnchor() {}

DWORD WINAPI showNotice(void* argument) {
    Notice* notice = static_cast<Notice*>(argument);
    MessageBoxA(nullptr, notice->text.c_str(), notice->caption.c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    HMODULE module = notice->module;
    delete notice;
    // The host may have unloaded the plug-in while the box was up: our
    // reference kept the code mapped until here.
    FreeLibraryAndExitThread(module, 0);
    return 0;
}

// Shows the box on a thread of its own, so that no caller (the host's
// thread, the loader thread) waits for the user. False when it cannot.
bool showDetached(const std::string& caption, const std::string& text) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCSTR>(&moduleAnchor), &module))
        return false;
    Notice* notice = new (std::nothrow) Notice{caption, text, module};
    if (notice == nullptr) {
        FreeLibrary(module);
        return false;
    }
    HANDLE thread = CreateThread(nullptr, 0, &showNotice, notice, 0, nullptr);
    if (thread == nullptr) {
        delete notice;
        FreeLibrary(module);
        return false;
    }
    CloseHandle(thread);
    return true;
}

} // namespace

bool dialogsEnabled() {
    const char* off = std::getenv("KDR_NO_DIALOGS");
    return !(off != nullptr && std::strcmp(off, "1") == 0);
}

void showMessageBox(const std::string& caption, const std::string& text,
                    const std::atomic<bool>* dismiss) {
    toStandardError(caption, text);
    if ((dismiss == nullptr || !dismiss->load()) && dialogsEnabled())
        showDetached(caption, text);
}

} // namespace bz::platform
