#pragma once
// The recorded libraries the kits are made from (Debian's packaged drum
// kits, read where the packages install them) and how one of our five
// velocity layers is taken from a recorded instrument.
#include "Dsp.h"

#include <string>
#include <vector>

namespace bz::datagen {

struct Library {
    std::string folder; // under the drum-kit folder
    std::string title;
    std::string author;
    std::string licence;
    std::string package; // the Debian package that installs it
};

const std::vector<Library>& libraries();
const Library& library(const std::string& folder);

// Where the packaged kits lie (KDR_DRUMKITS in the environment overrides).
std::string drumkitFolder();

// One recorded instrument: its velocity layers, softest first.
struct Source {
    std::string library;             // a Library's folder
    std::vector<std::string> layers; // files in that folder
    double pitch = 1.0;              // > 1: a smaller drum of the same make
    double highPass = 0.0;           // Hz: the close microphone's low cut (0: none)
    double dampAfter = 0.0;          // seconds: a damped head (pillow, tape) from here on
    double dampTime = 0.0;           // its extra decay time constant (0: undamped)
};

// The layer `layer` (0 = softest of our five) of `source`, starting at its
// onset. Our layers spread over the distinct recorded ones (a library layer
// that is only a louder or softer copy of another counts once), the hardest
// on the hardest; a layer between two recordings is the louder one darkened
// (a softer hit excites fewer high partials). A mono recording is placed at
// `pan` (player's view); a stereo one keeps its own balance, its channels
// time-aligned and its width narrowed so that the mono sum keeps every band.
Stereo recordedLayer(const Source& source, int layer, double pan);

} // namespace bz::datagen
