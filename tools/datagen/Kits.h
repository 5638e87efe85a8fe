#pragma once
// What the data folder holds: three drum families (each as natural and
// processed, plain and "+"), the shared hand percussion, the rooms, and the
// twelve kits built from them.
#include "Instruments.h"
#include "Room.h"
#include "Sources.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace bz::datagen {

// How the processed version of a sound is mixed.
enum class Treatment { Kick, Snare, Tom, Metal, Hand };

struct SoundDef {
    std::string id;       // part of the file names, e.g. "Kick"
    std::string showName; // the part's display name
    int type;             // mixer instrument 1..8
    std::vector<int> notes;
    double level;      // peak of the loudest layer's direct channel
    double pan;        // player's view: -1 left .. +1 right (mono sources)
    double maxSeconds; // longest direct sample
    Treatment treatment;
    bool plusOnly = false; // only in the "+" kits
    // The dry hit of layer `layer` (0 = softest), from the recordings.
    std::function<Stereo(int layer, Random&)> recorded;
    // Or, for the few sounds no packaged library has, a synthesised mono
    // hit at velocity `v` (0..1].
    std::function<Mono(double v, Random&)> synth = {};
    // The recorded libraries it is made from (Library folders), for the credits.
    std::vector<std::string> libraries = {};
};

// The dry stereo hit of `sound` for one of our velocity layers.
Stereo dryHit(const SoundDef& sound, int layer, Random& random);

struct Family {
    std::string code;      // file-name prefix, e.g. "Maple"
    std::string kitName;   // kit name without "Natural"/"Processed"
    std::string recording; // the recorded kit it is made from (credits)
    RoomSpec smallRoom;    // the plain kits' "Reverb" channels
    RoomSpec largeRoom;    // the "+" kits' "Reverb" channels
    std::vector<SoundDef> sounds;
};

struct KitDef {
    std::string name;
    int family;
    bool processed;
    bool plus;
    std::string code; // prefix of the kit's records in the setup file
};

// Upper bounds of the five velocity ranges; layer i serves range i.
constexpr std::array<int, 5> kLayerTops{24, 48, 72, 100, 127};
constexpr int kLayers = int(kLayerTops.size());

const std::vector<Family>& families();
const std::vector<SoundDef>& percussion(); // the same instruments in every family
const std::vector<KitDef>& kits();         // in the catalogue's kit order

// Channel file names (relative to the samples folder, no suffix).
std::string directFile(const std::string& owner, bool processed, const SoundDef& sound, int layer);
std::string roomFile(const Family& family, bool large, const SoundDef& sound, int layer);
inline const std::string kPercussionOwner = "Perc";

// Names of the eight mixer instruments, by type 1..8.
const std::string& instrumentName(int type);

} // namespace bz::datagen
