#include "platform/Paths.h"

#include <dlfcn.h>

namespace bz::platform {

namespace {
void moduleAnchor() {}
} // namespace

std::string moduleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleAnchor), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return parentFolder(info.dli_fname);
}

std::string machineConfigFile() {
    return "/etc/BrenzoAudio/BrenzoDarvelaDrum/kdr.ini";
}

} // namespace bz::platform
