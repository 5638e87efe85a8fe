#pragma once
// The texts of the "Error" notices shown while the engine starts: each
// names the file or folder at fault and what to do about it.
#include <exception>
#include <string>
#include <vector>

namespace bz {

// Where the data folder comes from, for the notices: the configuration
// file that names it, or the plug-in's own folder when there is none.
std::string dataFolderOrigin();

// The text for a data folder that cannot be used, or "" when `folder` is
// a folder that holds a "data" folder. Any thread.
std::string dataFolderProblem(const std::string& folder);

// The configuration file could not be read (its error names the file).
std::string configNotice(const std::exception& error);

// Rhythm files that could not be read: one line each (from loadRhythms).
std::string rhythmNotice(const std::vector<std::string>& problems);

// No rhythm at all could be read from the data folder.
std::string noRhythmNotice(const std::string& dataFolder);

// The kit description could not be read or parsed; `reason` is the error.
std::string setupNotice(const std::string& setupPath, const std::string& reason);

} // namespace bz
