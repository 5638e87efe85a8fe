#pragma once
// File-system conventions of the platform: the path separator, the
// per-machine configuration file and the folder of our own module.
#include <string>
#include <string_view>

namespace bz::platform {

// The separator between path components on this platform, and the
// file-name ending of a loadable module (a plug-in file).
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kModuleSuffix = ".dll";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kModuleSuffix = ".so";
#endif

// Joins a folder and a relative path written with '/' between components,
// turning the separators into the platform's own. Any thread.
std::string joinPath(const std::string& folder, std::string_view relative);

// The folder part of a path (everything before the last separator), or an
// empty string when the path has none. Accepts '/' and '\\'.
std::string parentFolder(const std::string& path);

// The last component of a path (after the last '/' or '\\').
std::string fileName(const std::string& path);

// The folder that holds the shared object (or executable) this code was
// linked into, without a trailing separator; links to the file are
// followed to the real file. Empty when unknown. Any thread.
std::string moduleFolder();

// The per-machine configuration file of the plug-in. Any thread.
std::string machineConfigFile();

} // namespace bz::platform
