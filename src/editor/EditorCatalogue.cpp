#include "editor/EditorCatalogue.h"

#include <algorithm>

#include "platform/Paths.h"

// LEAD: the rhythm catalogue (branch rhythm) and the configuration reader
// (branch sampledata) switch themselves on here once merged; afterwards the
// two #else branches can go.
#if __has_include("kit/RhythmCatalogue.h")
#include "kit/RhythmCatalogue.h"
#define KDR_EDITOR_HAS_CATALOGUE 1
#endif
#if __has_include("data/Config.cpp")
#include "data/Config.h"
#define KDR_EDITOR_HAS_CONFIG 1
#endif

namespace {
constexpr int kRhythms = 36;
}

EditorRhythm editorRhythm(int index) {
    index = std::clamp(index, 0, kRhythms - 1);
    EditorRhythm out;
#ifdef KDR_EDITOR_HAS_CATALOGUE
    const bz::RhythmInfo& info = bz::rhythmInfo(index);
    out.fileNumber = info.fileNumber;
    out.tempoRange = info.tempoRange;
    out.timeSignature = info.timeSignature;
    out.group = info.group;
#else
    out.fileNumber = std::to_string(100 + index);
#endif
    return out;
}

bool editorHasCatalogue() {
#ifdef KDR_EDITOR_HAS_CATALOGUE
    return true;
#else
    return false;
#endif
}

std::string editorDataFolder() {
#ifdef KDR_EDITOR_HAS_CONFIG
    try {
        return bz::readDataFolder();
    } catch (...) {
        // A broken configuration file: the plug-in's own folder, as the
        // configuration reader does for a missing one.
    }
#endif
    return bz::platform::moduleFolder();
}
