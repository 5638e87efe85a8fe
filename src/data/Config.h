#pragma once
// The configuration file "kdr.ini" that names the data folder.
#include <istream>
#include <string>

namespace bz {

// The configuration file's path: $KDR_CONFIG when set, else the
// per-machine file. Any thread.
std::string configFilePath();

// The data folder named by the configuration file ("DataFolder", through
// resolveDataFolder), or the plug-in's own folder when the file is missing
// or not a regular file. Empty when the file names none. Cached for the
// process once read. A syntax error raises std::runtime_error naming the
// file. Any thread.
std::string readDataFolder();

// The "DataFolder" value of a configuration text outside any section, or
// an empty string; of repeated values the last counts. A byte-order mark
// at the start and quotes around the value are dropped. Raises
// boost::program_options::error on a syntax error. Caches nothing. Any thread.
std::string parseDataFolder(std::istream& text);

// The folder a "DataFolder" value means: a leading "~" is the home folder,
// a relative path is taken from `configFolder` (the folder of the file that
// names it), trailing separators are dropped. Any thread.
std::string resolveDataFolder(const std::string& value, const std::string& configFolder);

} // namespace bz
