/*
 * Splits and joins paths, taking '/' and '\\' alike as separators in what it is given.
 */
#include "platform/Paths.h"

namespace bz::platform {

std::string joinPath(const std::string& folder, std::string_view relative) {
    std::string result = folder;
    // Leading separators are dropped so the relative part stays under folder: on POSIX
    // joinPath("/a", "/b\\c") gives "/a/b/c", and an empty folder leaves "b/c" relative.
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

} // namespace bz::platform
