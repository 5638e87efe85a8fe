/*
 * Holds the static catalogue of drum families, shared hand percussion and kits, and turns a
 * sound's layer into a dry stereo hit. Each family pairs two room specs with nineteen drum sounds
 * built from a DrumSources table of recorded layers; the percussion list mixes plain recordings,
 * composites of several recordings and two synthesised sounds. families(), percussion() and kits()
 * build their tables once on first use and return references to them. Direct and room file names
 * are derived from an owner or room name, the sound id and the layer.
 */
#include "Kits.h"

#include <algorithm>

namespace bz::datagen {

namespace {

// Layer files of a recorded instrument, softest first.
std::vector<std::string> numbered(const std::string& stem, int count, const std::string& sep,
                                  const std::string& ext, int first = 0, int digits = 1) {
    // Counts from `first`, zero-padding to `digits`. Example: forzee("Kick", 5) gives Kick-0.wav
    // to Kick-4.wav; pacific("BD", 8) gives BD_01.aiff to BD_08.aiff.
    std::vector<std::string> files;
    for (int k = first; k < first + count; ++k) {
        std::string n = std::to_string(k);
        while (int(n.size()) < digits)
            n = "0" + n;
        files.push_back(stem + sep + n + ext);
    }
    return files;
}

std::vector<std::string> forzee(const std::string& stem, int count) {
    return numbered(stem, count, "-", ".wav");
}
std::vector<std::string> pacific(const std::string& stem, int count) {
    return numbered(stem, count, "_", ".aiff", 1, 2);
}
std::vector<std::string> fiveNamed(const std::string& stem) {
    // Five velocity names, softest first, like the numbered layers.
    std::vector<std::string> files;
    for (const char* v : {"Softest", "Soft", "Med", "Hard", "Hardest"})
        files.push_back(stem + "-" + v + ".wav");
    return files;
}

std::function<Stereo(int, Random&)> from(Source source, double pan) {
    // The source is moved into the callback, which ignores its Random and returns the recorded
    // layer at the fixed pan.
    return [source = std::move(source), pan](int layer, Random&) {
        return recordedLayer(source, layer, pan);
    };
}

// Which recording plays each of the drum notes of a family.
struct DrumSources {
    Source kick, snare, rimshot, sideStick;
    std::array<Source, 6> toms; // notes 41, 43, 45, 47, 48, 50
    Source closedHat, pedalHat, openHat, ride, bell, crash, crash2, china, splash;
};

std::vector<SoundDef> drumSounds(const DrumSources& s) {
    using T = Treatment;
    // Type numbers follow instrumentName: 1 kick, 2 snare, 3 tom, 4 hi-hat, 5 ride, 6 crash.
    std::vector<SoundDef> sounds{
        {"Kick", "Kick", 1, {35, 36}, 0.50, 0.0, 0.9, T::Kick, false, from(s.kick, 0.0)},
        {"Snare", "Snare", 2, {38}, 0.45, -0.12, 1.0, T::Snare, false, from(s.snare, -0.12)},
        {"Rimshot", "Rimshot", 2, {40}, 0.50, -0.12, 1.0, T::Snare, false, from(s.rimshot, -0.12)},
        {"SideStick",
         "Side Stick",
         2,
         {37},
         0.30,
         -0.12,
         0.35,
         T::Snare,
         false,
         from(s.sideStick, -0.12)},
    };
    // Parallel arrays indexed like DrumSources::toms, lowest drum first; pans move from 0.5 for
    // the low floor tom to -0.35 for the high tom.
    const int tomNotes[6] = {41, 43, 45, 47, 48, 50};
    const char* tomNames[6] = {"Floor Tom Low", "Floor Tom High", "Tom Low",
                               "Tom Low Mid",   "Tom High Mid",   "Tom High"};
    const double tomPans[6] = {0.5, 0.35, 0.1, -0.05, -0.2, -0.35};
    for (std::size_t k = 0; k < 6; ++k)
        sounds.push_back({"Tom" + std::to_string(tomNotes[k]),
                          tomNames[k],
                          3,
                          {tomNotes[k]},
                          0.42,
                          tomPans[k],
                          1.0,
                          T::Tom,
                          false,
                          from(s.toms[k], tomPans[k])});
    sounds.push_back({"HatClosed",
                      "HiHat Closed",
                      4,
                      {42},
                      0.22,
                      -0.45,
                      0.5,
                      T::Metal,
                      false,
                      from(s.closedHat, -0.45)});
    sounds.push_back({"HatPedal",
                      "HiHat Pedal",
                      4,
                      {44},
                      0.16,
                      -0.45,
                      0.5,
                      T::Metal,
                      false,
                      from(s.pedalHat, -0.45)});
    sounds.push_back({"HatOpen",
                      "HiHat Open",
                      4,
                      {46},
                      0.25,
                      -0.45,
                      1.4,
                      T::Metal,
                      false,
                      from(s.openHat, -0.45)});
    sounds.push_back(
        {"Ride", "Ride", 5, {51, 59}, 0.22, 0.45, 2.4, T::Metal, false, from(s.ride, 0.45)});
    sounds.push_back(
        {"RideBell", "Ride Bell", 5, {53}, 0.24, 0.45, 2.4, T::Metal, false, from(s.bell, 0.45)});
    sounds.push_back(
        {"Crash", "Crash", 6, {49}, 0.33, -0.35, 2.6, T::Metal, false, from(s.crash, -0.35)});
    sounds.push_back(
        {"Crash2", "Crash 2", 6, {57}, 0.33, 0.3, 2.6, T::Metal, false, from(s.crash2, 0.3)});
    sounds.push_back(
        {"China", "China", 6, {52}, 0.33, 0.55, 2.0, T::Metal, false, from(s.china, 0.55)});
    sounds.push_back(
        {"Splash", "Splash", 6, {55}, 0.27, -0.2, 1.4, T::Metal, false, from(s.splash, -0.2)});
    // Must list the sources in the order the sounds were pushed above, since the loop indexes it
    // by sound position: nineteen entries for nineteen sounds.
    const Source* used[] = {&s.kick,      &s.snare,    &s.rimshot, &s.sideStick, &s.toms[0],
                            &s.toms[1],   &s.toms[2],  &s.toms[3], &s.toms[4],   &s.toms[5],
                            &s.closedHat, &s.pedalHat, &s.openHat, &s.ride,      &s.bell,
                            &s.crash,     &s.crash2,   &s.china,   &s.splash};
    for (std::size_t k = 0; k < sounds.size(); ++k)
        sounds[k].libraries = {used[k]->library};
    return sounds;
}

// Three recorded toms spread over six notes: each also plays a tone above
// (a smaller drum of the same shell), the floor tom a tone below.
std::array<Source, 6> sixToms(const Source& floor, const Source& mid, const Source& high) {
    // Copies the source with its pitch replaced, not scaled.
    auto at = [](Source s, double pitch) {
        s.pitch = pitch;
        return s;
    };
    // Order matches notes 41 to 50: the floor recording at 0.89 then as given, the mid at 0.94
    // then as given, the high as given then at 1.12.
    return {at(floor, 0.89), floor, at(mid, 0.94), mid, high, at(high, 1.12)};
}

// A tight modern maple kit: punchy, bright and controlled.
DrumSources mapleSources() {
    const std::string f = "ForzeeStereo";
    DrumSources s;
    s.kick = {f, forzee("Kick", 5)};
    s.snare = {f, forzee("Snare", 5)};
    s.rimshot = {f, forzee("SnareRim", 5)};
    s.sideStick = {f, forzee("RimClick", 5)};
    s.toms = sixToms({f, forzee("TomLow", 5)}, {f, forzee("TomMid", 5)}, {f, forzee("TomHigh", 5)});
    // The hi-hat microphones hear the kick and toms too: cut below the hats.
    s.closedHat = {f, forzee("HiHatClosed", 5), 1.0, 600.0};
    s.pedalHat = {f, forzee("HiHatFoot", 5), 1.0, 600.0};
    // The kit's own open hat is dark and thick; a brighter one fits it.
    s.openHat = {"Millo_MultiLayered2", numbered("hhopen", 4, "_", ".flac", 0, 2), 1.0, 1500.0};
    s.ride = {f, forzee("RideBow", 4)};
    s.bell = {f, forzee("RideBell", 4)};
    s.crash = {f, forzee("Crash18", 4)};
    s.crash2 = {f, forzee("CrashRide18", 4)};
    s.china = {f, forzee("China", 5)};
    s.splash = {f, forzee("Splash10", 5)};
    return s;
}

// Dark, trashy cymbals over a fat, mid-tuned kit.
DrumSources istanbulSources() {
    const std::string p = "BJA_Pacific", b = "The Black Pearl 1.0", f = "ForzeeStereo";
    DrumSources s;
    s.kick = {p, pacific("BD", 8)};
    s.snare = {p, pacific("SN", 8), 1.0, 0.0, 0.06, 0.05}; // a little tape on the head
    s.rimshot = {b, fiveNamed("PearlSnareRimshot")};
    s.sideStick = {b, fiveNamed("PearlSideStick")};
    // Two toms share the TM recording: the low-mid tom keeps 0.84, while sixToms sets the low
    // tom's copy to 0.94.
    s.toms = sixToms({p, pacific("TM2", 8)}, {p, pacific("TM", 8), 0.84}, {p, pacific("TM", 8)});
    s.closedHat = {p, pacific("HH", 8)};
    s.pedalHat = {b, fiveNamed("SabianHatPedal")};
    s.openHat = {p, pacific("HH2", 8)};
    s.ride = {p, pacific("RD", 6)};
    s.bell = {p, pacific("BL", 4)};
    s.crash = {p, pacific("CB", 3)};
    s.crash2 = {p, pacific("CB2", 3)};
    // The china comes from another library, pitched to 0.94.
    s.china = {f, forzee("China", 5), 0.94};
    s.splash = {b, fiveNamed("ZildjianSplash"), 0.94};
    return s;
}

// A warm, loosely tuned vintage kit.
DrumSources vintageSources() {
    const std::string b = "The Black Pearl 1.0", f = "ForzeeStereo";
    DrumSources s;
    s.kick = {b, fiveNamed("PearlKick"), 1.0, 0.0, 0.05, 0.04}; // a felt strip on the head
    s.snare = {b, fiveNamed("PearlSnare")};
    s.rimshot = {b, fiveNamed("PearlSnareRimshot")};
    s.sideStick = {b, fiveNamed("PearlSideStick")};
    s.toms = sixToms({b, fiveNamed("PearlTomFloor")}, {b, fiveNamed("PearlTom2")},
                     {b, fiveNamed("PearlTom1")});
    s.closedHat = {b, fiveNamed("SabianHatClosed")};
    s.pedalHat = {b, fiveNamed("SabianHatPedal")};
    s.openHat = {b, fiveNamed("SabianHatOpen")};
    s.ride = {b, fiveNamed("PaisteRide")};
    s.bell = {b, fiveNamed("PaisteBell")};
    s.crash = {b, fiveNamed("SabianCrash")};
    s.crash2 = {b, fiveNamed("SabianCrashFlink")};
    s.china = {f, forzee("China", 5), 0.89};
    s.splash = {b, fiveNamed("ZildjianSplash")};
    return s;
}

// This order fixes each family's index, which KitDef::family and families() lookups rely on.
std::vector<Family> buildFamilies() {
    return {
        {"Maple",
         "Gretsch Renown Maple",
         "ForzeeStereo",
         {"MapleRoomS", 0.55, 0.8, 7000, 8, 0.5, 0.55},
         {"MapleRoomL", 1.4, 1.6, 6000, 20, 0.45, 0.8},
         drumSounds(mapleSources())},
        {"Istanbul",
         "Istanbuldrums",
         "BJA_Pacific",
         {"IstanbulRoomS", 0.7, 1.0, 4500, 10, 0.5, 0.55},
         {"IstanbulRoomL", 1.6, 1.8, 4000, 24, 0.45, 0.8},
         drumSounds(istanbulSources())},
        {"Vintage",
         "Gretsch Vintage Antique 1970",
         "The Black Pearl 1.0",
         {"VintageRoomS", 0.65, 0.9, 5500, 9, 0.6, 0.6},
         {"VintageRoomL", 1.5, 1.7, 5000, 22, 0.5, 0.85},
         drumSounds(vintageSources())},
    };
}

Source djembe(int drum, const std::string& stroke, double pitch) {
    // Names the file "Djembe<drum> <stroke>.wav".
    return {"circAfrique v4", {"Djembe" + std::to_string(drum) + " " + stroke + ".wav"}, pitch};
}

void mixStereo(Stereo& out, const Stereo& in, double gain, std::size_t offset) {
    // Grows the output with silence so a layer added at `offset` fits, then adds both channels.
    std::size_t need = offset + in.frames();
    if (out.frames() < need) {
        out.left.resize(need, 0.0f);
        out.right.resize(need, 0.0f);
    }
    mixInto(out.left, in.left, gain, offset);
    mixInto(out.right, in.right, gain, offset);
}

std::vector<SoundDef> percussionSounds() {
    using T = Treatment;
    const std::string hand = "Gimme A Hand 1.0";
    // The goblet drum: the smallest, tightest head of the recorded djembes,
    // tuned up to a darbuka's size; the doholla is the big one.
    const Source tek = djembe(2, "Slap", 1.15), ka = djembe(4, "Slap", 1.15),
                 doum = djembe(2, "Bass", 1.15), slap = djembe(1, "Slap", 1.1);
    const Source tambourine{hand, fiveNamed("Tambourine")}, clapSource{hand, fiveNamed("HandClap")};
    return {
        // Perc1: the goblet drum.
        {"DarbukaTek", "Darbuka Tek", 7, {60}, 0.35, -0.2, 0.5, T::Hand, false, from(tek, -0.2)},
        {"DarbukaDoum", "Darbuka Doum", 7, {61}, 0.42, -0.2, 0.7, T::Hand, false, from(doum, -0.2)},
        {"DarbukaKa", "Darbuka Ka", 7, {62}, 0.25, -0.2, 0.45, T::Hand, false, from(ka, -0.2)},
        {"DarbukaSlap", "Darbuka Slap", 7, {63}, 0.38, -0.2, 0.4, T::Hand, false, from(slap, -0.2)},
        {"DarbukaRoll",
         "Darbuka Roll",
         7,
         {64},
         0.33,
         -0.2,
         0.6,
         T::Hand,
         false,
         [tek, ka](int layer, Random& r) {
             // A finger roll: eight alternating strokes growing into an accent.
             Stereo out;
             for (int k = 0; k < 8; ++k) {
                 // Level rises from 0.34 on the first stroke to 1.0 on the eighth; ka strokes (odd
                 // k) sit at 70%, and the first five use one layer softer, never below layer 0.
                 double level = 0.25 + 0.75 * double(k + 1) / 8.0;
                 int strokeLayer = std::max(0, layer - (k < 5 ? 1 : 0));
                 Stereo stroke = recordedLayer(k % 2 ? ka : tek, strokeLayer, -0.2);
                 mixStereo(out, stroke, level * (k % 2 ? 0.7 : 1.0),
                           framesFor(k * 0.026 + r.uniform(0.0, 0.004)));
             }
             return out;
         }},
        // Perc2: the frame drums and hands.
        {"Clap", "Hand Clap", 8, {39}, 0.30, 0.1, 0.35, T::Hand, false, from(clapSource, 0.1)},
        {"Riq", "Riq Jingles", 8, {54}, 0.22, 0.25, 0.6, T::Hand, false, from(tambourine, 0.25)},
        {"DefDoum",
         "Def Doum",
         8,
         {56},
         0.40,
         0.25,
         0.7,
         T::Hand,
         false,
         from({hand, fiveNamed("CajonThumps")}, 0.25)},
        {"DefTek",
         "Def Tek",
         8,
         {65},
         0.28,
         0.25,
         0.35,
         T::Hand,
         false,
         from({hand, fiveNamed("CajonSlaps")}, 0.25)},
        {"RiqTek",
         "Riq Tek",
         8,
         {67},
         0.28,
         0.25,
         0.6,
         T::Hand,
         false,
         [hand, tambourine](int layer, Random&) {
             // A high bongo pitched up by 1.2 under the tambourine one layer softer at 0.6 gain.
             Stereo out = recordedLayer({hand, fiveNamed("BongoHi"), 1.2}, layer, 0.25);
             mixStereo(out, recordedLayer(tambourine, std::max(0, layer - 1), 0.25), 0.6, 0);
             return out;
         }},
        // The "+" kits' extended set.
        {"DohollaDoum",
         "Doholla Doum",
         7,
         {69},
         0.44,
         -0.35,
         0.7,
         T::Hand,
         true,
         from(djembe(5, "Bass", 0.9), -0.35)},
        {"DohollaTek",
         "Doholla Tek",
         7,
         {70},
         0.33,
         -0.35,
         0.5,
         T::Hand,
         true,
         from(djembe(5, "Slap", 0.95), -0.35)},
        {"Bendir",
         "Bendir",
         8,
         {66},
         0.38,
         0.4,
         0.7,
         T::Hand,
         true,
         {},
         [](double v, Random& r) { return bendir(66.0, v, r); }},
        {"Zills",
         "Zills",
         8,
         {68},
         0.18,
         0.15,
         1.0,
         T::Metal,
         true,
         {},
         [](double v, Random& r) { return zills(v, r); }},
        {"ClapGroup",
         "Hand Claps",
         8,
         {71},
         0.34,
         0.0,
         0.5,
         T::Hand,
         true,
         [clapSource](int layer, Random& r) {
             // Five players, never quite together.
             Stereo out;
             // Each clap gets its own random pan within ±0.35, up to 22 ms of delay and half gain;
             // every second clap uses a layer one softer.
             for (int k = 0; k < 5; ++k)
                 mixStereo(
                     out,
                     recordedLayer(clapSource, std::max(0, layer - k % 2), r.uniform(-0.35, 0.35)),
                     0.5, framesFor(r.uniform(0.0, 0.022)));
             return out;
         }},
    };
}

std::vector<SoundDef> buildPercussion() {
    std::vector<SoundDef> sounds = percussionSounds();
    for (SoundDef& sound : sounds) {
        // Synthesised sounds have no recorded callback and are skipped here.
        if (!sound.recorded)
            continue;
        // Prefix tests on the id: Clap (which also matches ClapGroup), Riq and Def sounds come
        // from the hand library, the rest from the djembe library.
        bool hands = sound.id.rfind("Clap", 0) == 0 || sound.id.rfind("Riq", 0) == 0 ||
                     sound.id.rfind("Def", 0) == 0;
        sound.libraries = {hands ? "Gimme A Hand 1.0" : "circAfrique v4"};
    }
    return sounds;
}

std::vector<KitDef> buildKits() {
    // Catalogue order: natural plain, natural "+", processed plain, processed "+".
    std::vector<KitDef> list;
    const std::vector<Family>& fam = families();
    // Loops nest processed, then plus, then family, giving twelve kits in catalogue order.
    // Example: a family's processed "+" kit is named "<kitName> Processed +" with code "<code>PX".
    for (int processed = 0; processed < 2; ++processed)
        for (int plus = 0; plus < 2; ++plus)
            for (int f = 0; f < 3; ++f) {
                std::string name = fam[std::size_t(f)].kitName +
                                   (processed ? " Processed" : " Natural") + (plus ? " +" : "");
                std::string code =
                    fam[std::size_t(f)].code + (processed ? "P" : "N") + (plus ? "X" : "");
                list.push_back({name, f, processed == 1, plus == 1, code});
            }
    return list;
}

} // namespace

const std::vector<Family>& families() {
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid; the language runs this initialisation once even under concurrent first calls.
    static const std::vector<Family> list = buildFamilies();
    return list;
}

const std::vector<SoundDef>& percussion() {
    static const std::vector<SoundDef> list = buildPercussion();
    return list;
}

const std::vector<KitDef>& kits() {
    static const std::vector<KitDef> list = buildKits();
    return list;
}

std::string directFile(const std::string& owner, bool processed, const SoundDef& sound, int layer) {
    // Example: owner "Maple", natural kit, sound "Kick", layer 0 gives "MapleN-Kick-1"; layer
    // numbers in names start at 1.
    return owner + (processed ? "P-" : "N-") + sound.id + "-" + std::to_string(layer + 1);
}

std::string roomFile(const Family& family, bool large, const SoundDef& sound, int layer) {
    // Example: "MapleRoomS-Kick-1" for layer 0 in the small room.
    const RoomSpec& room = large ? family.largeRoom : family.smallRoom;
    return room.name + "-" + sound.id + "-" + std::to_string(layer + 1);
}

Stereo dryHit(const SoundDef& sound, int layer, Random& random) {
    // A recorded callback takes precedence; otherwise the synth gets the layer's top velocity
    // scaled to 0..1 and is placed at the sound's pan, so layer must index kLayerTops.
    if (sound.recorded)
        return sound.recorded(layer, random);
    return place(sound.synth(double(kLayerTops[std::size_t(layer)]) / 127.0, random), sound.pan);
}

const std::string& instrumentName(int type) {
    static const std::string names[9] = {"None", "Kick",  "Snare", "Tom",  "HiHat",
                                         "Ride", "Crash", "Perc1", "Perc2"};
    // Types outside 1..8 map to "None".
    return names[type >= 1 && type <= 8 ? type : 0];
}

} // namespace bz::datagen
