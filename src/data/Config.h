#pragma once
// The configuration file "kdr.ini" that names the data folder.
#include <istream>
#include <string>

namespace bz {

// The configuration file's path: $KDR_CONFIG when set, else the
// per-machine file. Any thread.
std::string configFilePath();

// The data folder named by the configuration file ("DataFolder"), or the
// plug-in's own folder when the file cannot be read. Cached for the
// process once read. May raise the parser's exception. Any thread.
std::string readDataFolder();

// The "DataFolder" value of a configuration text outside any section, or
// an empty string; of repeated values the last counts. Raises
// boost::program_options::error on a syntax error. Caches nothing. Any thread.
std::string parseDataFolder(std::istream& text);

} // namespace bz
