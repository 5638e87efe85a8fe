#pragma once
// Reads the rhythm files of the catalogue into Rhythms.
#include "kit/Rhythm.h"

#include <string>
#include <vector>

namespace bz {

// Appends one Rhythm per catalogue entry whose file "data/<fileNumber>.mid"
// under `dataFolder` can be opened, in catalogue order; files that cannot be
// opened are skipped, so later rhythms move up. A malformed file raises the
// reader's int code (midi_error). Any thread; engine construction.
void loadRhythms(std::vector<Rhythm>& out, const std::string& dataFolder);

// The same for the data folder named by the configuration file; also raises
// what reading the configuration raises. Any thread; engine construction.
void loadRhythms(std::vector<Rhythm>& out);

// Splits a read file's patterns into a Rhythm: channel-1 tracks become the
// variations, all others the fills, both with the file's time signature.
Rhythm makeRhythm(std::vector<Pattern> patterns, double numerator, double denominator);

} // namespace bz
