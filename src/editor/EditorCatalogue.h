#pragma once
// What the editor reads from the rhythm catalogue and the configuration.
#include <string>

#include "kit/RhythmCatalogue.h"

// Rhythm 0..35 of the catalogue; an index outside that range gives the
// nearest rhythm. Any thread.
const bz::RhythmInfo& editorRhythm(int index);

// The data folder of the installation: the configured one, or the plug-in's
// own folder when the configuration file is missing or broken. GUI thread.
std::string editorDataFolder();
