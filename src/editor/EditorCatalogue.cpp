#include "editor/EditorCatalogue.h"

#include <algorithm>
#include <exception>

#include "data/Config.h"
#include "platform/Paths.h"

const bz::RhythmInfo& editorRhythm(int index) {
    return bz::rhythmInfo(std::clamp(index, 0, bz::kRhythmCount - 1));
}

std::string editorDataFolder() {
    try {
        return bz::readDataFolder();
    } catch (const std::exception&) {
        // A broken configuration file: the plug-in's own folder, as for a
        // missing one.
        return bz::platform::moduleFolder();
    }
}
