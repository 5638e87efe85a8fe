#pragma once
// What the editor reads from the rhythm catalogue and the configuration: the
// display texts, link group and pattern-file number of a rhythm, and the data
// folder that holds the pattern files.
#include <cstdint>
#include <string>

struct EditorRhythm {
    std::string fileNumber;    // "100" + index
    std::string tempoRange;    // e.g. "80-120"
    std::string timeSignature; // e.g. "7/8 (2+2+3)"
    std::uint32_t group = 0;   // 0, 1 or 2
};

// Rhythm 0..35; an index outside that range gives the nearest rhythm.
// Any thread.
EditorRhythm editorRhythm(int index);

// True when the texts and groups come from the catalogue (tests of the link
// rules need it).
bool editorHasCatalogue();

// The data folder of the installation. May allocate; GUI thread.
std::string editorDataFolder();
