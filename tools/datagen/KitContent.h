#pragma once
// The records of one kit as the setup file lists them: its parts (one per
// sound, with five layers of one sample each), its eight instruments and
// the notes of its key map.
#include "Kits.h"

#include <string>
#include <vector>

namespace bz::datagen {

struct KitLayer {
    std::string name;       // sample and layer name
    std::string directFile; // channel files
    std::string roomFile;
};

struct KitPart {
    std::string name;
    std::string showName;
    int type;
    std::vector<int> notes;
    std::vector<KitLayer> layers;
};

struct KitInstrument {
    std::string name;
    std::string showName;
    int type;
    std::vector<std::string> parts;
};

struct KitContent {
    std::string name;
    std::vector<KitPart> parts;
    std::vector<KitInstrument> instruments; // types 1..8 in order
};

KitContent kitContent(const KitDef& kit);

} // namespace bz::datagen
