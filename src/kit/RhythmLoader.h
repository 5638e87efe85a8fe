#pragma once
// Reads the rhythm files of the catalogue into Rhythms.
#include "kit/Rhythm.h"

#include <string>
#include <vector>

namespace bz {

// Appends one Rhythm per catalogue entry, in catalogue order, read from
// "data/<fileNumber>.mid" under `dataFolder`. A file that is missing, not a
// regular file or malformed gives an empty Rhythm (it plays nothing), so
// every rhythm keeps its catalogue index. Returns one line per such file:
// its path, the rhythm's name and what is wrong. Any thread; engine
// construction.
std::vector<std::string> loadRhythms(std::vector<Rhythm>& out, const std::string& dataFolder);

// The same for the data folder named by the configuration file; also raises
// what reading the configuration raises. Any thread; engine construction.
std::vector<std::string> loadRhythms(std::vector<Rhythm>& out);

// Splits a read file's patterns into a Rhythm: channel-1 tracks become the
// variations, all others the fills, both with the file's time signature.
Rhythm makeRhythm(std::vector<Pattern> patterns, double numerator, double denominator);

} // namespace bz
