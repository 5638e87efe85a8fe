/*
 * Holds one module handle through LoadLibraryExA, GetProcAddress and FreeLibrary; a failed call
 * leaves its code in a per-thread variable, which lastError turns into text and then clears.
 */
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace bz::platform {

namespace {
// The calling thread's last loader error, kept for lastError().
thread_local DWORD lastErrorCode = 0;
} // namespace

DynamicLibrary::~DynamicLibrary() {
    close();
}

bool DynamicLibrary::open(const std::string& path) {
    close();
    // A library given by path finds its own dependencies beside it.
    const bool hasFolder = path.find_first_of("\\/") != std::string::npos;
    // A bare name gets flag 0 and the system's default search order.
    HMODULE module =
        LoadLibraryExA(path.c_str(), nullptr, hasFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (module == nullptr)
        lastErrorCode = GetLastError();
    handle_ = reinterpret_cast<void*>(module);
    return handle_ != nullptr;
}

void DynamicLibrary::close() {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = nullptr;
    }
}

void* DynamicLibrary::symbol(const char* name) const {
    if (handle_ == nullptr)
        return nullptr;
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    // Only a failed lookup records a code; a found symbol leaves the stored code as it was.
    if (address == nullptr)
        lastErrorCode = GetLastError();
    return reinterpret_cast<void*>(address);
}

std::string DynamicLibrary::lastError() {
    // Zero means no failure has been recorded on this thread since the last read.
    if (lastErrorCode == 0)
        return "";
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, lastErrorCode, 0, text, sizeof text, nullptr);
    // FormatMessageA ends its text with a line break, stripped here so the message fits on one
    // line.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        text[--length] = 0;
    // The number always comes first, e.g. "error 126: " followed by the system's text, or the
    // number alone when no text is found.
    std::string result = "error " + std::to_string(lastErrorCode);
    if (length > 0)
        result += ": " + std::string(text, length);
    // Cleared so a second call returns "" until a new failure.
    lastErrorCode = 0;
    return result;
}

} // namespace bz::platform
