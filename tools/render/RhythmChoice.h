#pragma once
// What kdr-render looks up by name: the rhythms of the catalogue with their
// usual tempo, the kits, and the rhythm file that says how long a bar is.
#include <optional>
#include <string>

#include "kit/Rhythm.h"

namespace bz::render {

struct RhythmChoice {
    int index = 0; // 0..35, the "Rhythm" value
    std::string name;
    int usualTempo = 120; // the middle of the catalogue's tempo range
    int group = 0;        // the kit linked to the rhythm ("Instrument")
    std::string fileNumber;
    std::string timeSignature; // the catalogue's text
};

// A rhythm by name (exact, else ignoring case) or by index 0..35; raises
// RenderError for anything else.
RhythmChoice findRhythm(const std::string& text);

// A kit by index 0..5 (an "Instrument" value, sound not chosen) or by one of
// the twelve names (ignoring case): the kit-table index 0..11 or, for a bare
// index, that index with `natural` unset. Raises RenderError.
struct KitChoice {
    int instrument = 0;          // 0..5
    std::optional<bool> natural; // set when a name chose the sound
};
KitChoice findKit(const std::string& text);

// The rhythm read from its file "data/<fileNumber>.mid" under `dataFolder`
// with the plug-in's reader, or nothing when the file cannot be read.
std::optional<Rhythm> readRhythmFile(const std::string& dataFolder, const RhythmChoice& rhythm);

// Beats in a bar of `rhythm`: from its file when there is one, else from the
// catalogue's time signature.
double barBeats(const std::optional<Rhythm>& file, const RhythmChoice& rhythm);

// The data folder the plug-in at `pluginPath` reads: "DataFolder" of the
// configuration file when it can be opened, else the plug-in's own folder.
std::string dataFolderFor(const std::string& pluginPath);

} // namespace bz::render
