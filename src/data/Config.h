#pragma once
// The configuration file "kdr.ini" that names the data folder.
#include <string>

namespace bz {

// The configuration file's path: $KDR_CONFIG when set, else the
// per-machine file. Any thread.
std::string configFilePath();

// The data folder named by the configuration file ("DataFolder"), or the
// plug-in's own folder when the file cannot be read. Cached for the
// process once read. May raise the parser's exception. Any thread.
std::string readDataFolder();

} // namespace bz
