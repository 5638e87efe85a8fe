#include "platform/Paths.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdlib>

namespace bz::platform {

std::string joinPath(const std::string& folder, std::string_view relative) {
    std::string result = folder;
    while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        relative.remove_prefix(1);
    if (!result.empty() && result.back() != kPathSeparator)
        result += kPathSeparator;
    for (char c : relative)
        result += (c == '/' || c == '\\') ? kPathSeparator : c;
    return result;
}

std::string parentFolder(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    if (pos == std::string::npos)
        return {};
    return path.substr(0, pos);
}

std::string fileName(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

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
