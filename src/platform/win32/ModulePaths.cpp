#include "platform/Paths.h"

#include <windows.h>

#include <shlobj.h>

namespace bz::platform {

namespace {
void moduleAnchor() {}
} // namespace

std::string moduleFolder() {
    // The module that holds this code (the plug-in, or a program linked
    // with it), whatever its file is called.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&moduleAnchor), &module))
        return {};
    char path[MAX_PATH * 4] = {};
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return {};
    return parentFolder(std::string(path, length));
}

std::string machineConfigFile() {
    char folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PROGRAM_FILES_COMMON, FALSE))
        return "kdr.ini";
    return joinPath(folder, "BrenzoAudio/BrenzoDarvelaDrum/kdr.ini");
}

} // namespace bz::platform
