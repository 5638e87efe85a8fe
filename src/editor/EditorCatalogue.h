#pragma once
// What the editor reads from the rhythm catalogue.
#include <string>

#include "kit/RhythmCatalogue.h"

// Rhythm 0..35 of the catalogue; an index outside that range gives the
// nearest rhythm. Any thread.
const bz::RhythmInfo& editorRhythm(int index);
