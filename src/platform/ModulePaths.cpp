#include "platform/Paths.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdlib>

namespace bz::platform {

namespace {
void moduleAnchor() {}
} // namespace

std::string moduleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleAnchor), &info) == 0 || info.dli_fname == nullptr)
        return {};
    // A plug-in installed as a symbolic link keeps its data beside the real file.
    char* resolved = realpath(info.dli_fname, nullptr);
    if (resolved == nullptr)
        return parentFolder(info.dli_fname);
    std::string folder = parentFolder(resolved);
    std::free(resolved);
    return folder;
}

std::string machineConfigFile() {
    return "/etc/BrenzoAudio/BrenzoDarvelaDrum/kdr.ini";
}

} // namespace bz::platform
