/*
 * Clamps any editor index onto a valid catalogue rhythm.
 */
#include "editor/EditorCatalogue.h"

#include <algorithm>

const bz::RhythmInfo& editorRhythm(int index) {
    return bz::rhythmInfo(std::clamp(index, 0, bz::kRhythmCount - 1));
}
