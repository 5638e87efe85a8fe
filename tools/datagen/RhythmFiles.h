#pragma once
// Writes the rhythm files (data/NNN.mid: a meta track, 24 variation tracks
// on channel 1, 24 fill tracks on channel 2) and the drag-out pattern files
// (data/NNNMM.mid: one pattern each, format 0, channel 10).
#include <string>

namespace bz::datagen {

constexpr int kDivision = 480; // ticks per quarter note

// Returns the number of files written.
int writeRhythmFiles(const std::string& dataFolder);

} // namespace bz::datagen
