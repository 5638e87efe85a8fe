#include "Kits.h"

namespace bz::datagen {

namespace {

struct DrumStyle {
    KickStyle kick;
    SnareStyle snare;
    std::array<TomStyle, 6> toms; // notes 41, 43, 45, 47, 48, 50
    MetalStyle closedHat, openHat, ride, crash, crash2, china, splash;
    double bell;
};

std::vector<SoundDef> drumSounds(const DrumStyle& s) {
    using T = Treatment;
    std::vector<SoundDef> sounds{
        {"Kick", "Kick", 1, {35, 36}, 0.50, 0.0, 0.0, 0.9, T::Kick, false,
         [s](double v, Random& r) { return kick(s.kick, v, r); }},
        {"Snare", "Snare", 2, {38}, 0.45, -0.12, 0.15, 1.0, T::Snare, false,
         [s](double v, Random& r) { return snare(s.snare, v, r); }},
        {"Rimshot", "Rimshot", 2, {40}, 0.50, -0.12, 0.15, 1.0, T::Snare, false,
         [s](double v, Random& r) { return rimshot(s.snare, v, r); }},
        {"SideStick", "Side Stick", 2, {37}, 0.30, -0.12, 0.15, 0.35, T::Snare, false,
         [s](double v, Random& r) { return sideStick(s.snare, v, r); }},
    };
    const int tomNotes[6] = {41, 43, 45, 47, 48, 50};
    const char* tomNames[6] = {"Floor Tom Low", "Floor Tom High", "Tom Low", "Tom Low Mid",
                               "Tom High Mid", "Tom High"};
    const double tomPans[6] = {0.5, 0.35, 0.1, -0.05, -0.2, -0.35};
    for (int k = 0; k < 6; ++k) {
        TomStyle style = s.toms[std::size_t(k)];
        sounds.push_back({"Tom" + std::to_string(tomNotes[k]), tomNames[k], 3, {tomNotes[k]}, 0.42,
                          tomPans[k], 0.2, 0.9, T::Tom, false,
                          [style](double v, Random& r) { return tom(style, v, r); }});
    }
    sounds.push_back({"HatClosed", "HiHat Closed", 4, {42}, 0.22, -0.45, 0.25, 0.4, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.closedHat, v, r); }});
    sounds.push_back({"HatPedal", "HiHat Pedal", 4, {44}, 0.16, -0.45, 0.25, 0.35, T::Metal, false,
                      [s](double v, Random& r) { return pedalHat(s.closedHat, v, r); }});
    sounds.push_back({"HatOpen", "HiHat Open", 4, {46}, 0.25, -0.45, 0.25, 1.0, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.openHat, v, r); }});
    sounds.push_back({"Ride", "Ride", 5, {51, 59}, 0.22, 0.45, 0.3, 2.1, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.ride, v, r); }});
    sounds.push_back({"RideBell", "Ride Bell", 5, {53}, 0.24, 0.45, 0.3, 2.1, T::Metal, false,
                      [s](double v, Random& r) { return rideBell(s.ride, s.bell, v, r); }});
    sounds.push_back({"Crash", "Crash", 6, {49}, 0.33, -0.35, 0.35, 2.3, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.crash, v, r); }});
    sounds.push_back({"Crash2", "Crash 2", 6, {57}, 0.33, 0.3, 0.35, 2.2, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.crash2, v, r); }});
    sounds.push_back({"China", "China", 6, {52}, 0.33, 0.55, 0.35, 1.8, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.china, v, r); }});
    sounds.push_back({"Splash", "Splash", 6, {55}, 0.27, -0.2, 0.3, 1.2, T::Metal, false,
                      [s](double v, Random& r) { return metal(s.splash, v, r); }});
    return sounds;
}

std::array<TomStyle, 6> tomSet(const std::array<double, 6>& f0, double decay, double glide,
                               double stick) {
    std::array<TomStyle, 6> toms{};
    for (std::size_t k = 0; k < 6; ++k)
        toms[k] = {f0[k], decay * (1.0 - 0.05 * double(k)), glide, stick};
    return toms;
}

// A tight modern maple kit: punchy, bright and controlled.
DrumStyle mapleStyle() {
    DrumStyle s;
    s.kick = {56.0, 0.26, 0.7, 3800.0, 0.55, 132.0};
    s.snare = {205.0, 0.15, 0.55, 0.16, 11000.0, 0.5};
    s.toms = tomSet({84, 99, 118, 140, 166, 198}, 0.42, 0.08, 0.5);
    s.closedHat = {"maple-hat", 50, 330, 15000, 0.05, 0.45, 0.03, 0.0, 16000, 0.6, 6500};
    s.openHat = s.closedHat;
    s.openHat.sustain = 0.7;
    s.openHat.washDecay = 0.45;
    s.ride = {"maple-ride", 70, 280, 13000, 1.9, 0.15, 1.0, 0.0, 14000, 0.9, 5200};
    s.crash = {"maple-crash16", 90, 320, 15000, 0.95, 0.8, 0.8, 0.0, 16000, 0.3, 6000};
    s.crash2 = {"maple-crash18", 90, 260, 14000, 1.15, 0.8, 0.95, 0.0, 15000, 0.3, 5500};
    s.china = {"maple-china", 90, 220, 11000, 0.6, 1.0, 0.55, 0.55, 11000, 0.3, 4500};
    s.splash = {"maple-splash", 60, 650, 16000, 0.4, 0.6, 0.3, 0.0, 17000, 0.3, 7000};
    s.bell = 780.0;
    return s;
}

// Dark, trashy hand-hammered cymbals over a fat, mid-tuned kit.
DrumStyle istanbulStyle() {
    DrumStyle s;
    s.kick = {52.0, 0.32, 0.6, 3000.0, 0.4, 116.0};
    s.snare = {188.0, 0.18, 0.65, 0.2, 9000.0, 0.4};
    s.toms = tomSet({80, 95, 112, 133, 158, 188}, 0.5, 0.12, 0.45);
    s.closedHat = {"ist-hat", 60, 260, 10500, 0.06, 0.6, 0.04, 0.35, 9000, 0.55, 5000};
    s.openHat = s.closedHat;
    s.openHat.sustain = 0.85;
    s.openHat.washDecay = 0.6;
    s.ride = {"ist-ride", 80, 220, 10000, 2.2, 0.35, 1.4, 0.3, 8500, 0.8, 4200};
    s.crash = {"ist-crash16", 100, 240, 11000, 1.05, 1.0, 0.95, 0.45, 9000, 0.3, 5000};
    s.crash2 = {"ist-crash18", 100, 200, 10000, 1.3, 1.0, 1.1, 0.5, 8500, 0.3, 4500};
    s.china = {"ist-china", 100, 180, 9000, 0.7, 1.2, 0.65, 0.8, 8500, 0.3, 4000};
    s.splash = {"ist-splash", 60, 500, 12000, 0.45, 0.7, 0.35, 0.35, 10500, 0.3, 6000};
    s.bell = 690.0;
    return s;
}

// A warm, loosely tuned vintage kit: felt beater, fat snare, thin cymbals.
DrumStyle vintageStyle() {
    DrumStyle s;
    s.kick = {47.0, 0.4, 0.35, 1600.0, 0.22, 98.0};
    s.snare = {172.0, 0.22, 0.7, 0.25, 7500.0, 0.3};
    s.toms = tomSet({74, 88, 104, 124, 147, 175}, 0.58, 0.18, 0.35);
    s.closedHat = {"vin-hat", 45, 300, 12500, 0.055, 0.4, 0.035, 0.08, 10500, 0.5, 5500};
    s.openHat = s.closedHat;
    s.openHat.sustain = 0.6;
    s.openHat.washDecay = 0.4;
    s.ride = {"vin-ride", 60, 240, 11000, 1.7, 0.25, 0.9, 0.08, 10000, 0.7, 4800};
    s.crash = {"vin-crash16", 80, 280, 12000, 0.8, 0.6, 0.7, 0.1, 10500, 0.3, 5500};
    s.crash2 = {"vin-crash18", 80, 230, 11500, 1.0, 0.6, 0.85, 0.1, 10000, 0.3, 5000};
    s.china = {"vin-china", 80, 200, 10000, 0.55, 0.9, 0.5, 0.6, 9500, 0.3, 4200};
    s.splash = {"vin-splash", 50, 600, 13000, 0.35, 0.5, 0.28, 0.05, 12000, 0.3, 6500};
    s.bell = 820.0;
    return s;
}

std::vector<Family> buildFamilies() {
    return {
        {"Maple", "Gretsch Renown Maple",
         {"MapleRoomS", 0.55, 0.8, 7000, 8, 0.5, 0.55},
         {"MapleRoomL", 1.1, 1.5, 6000, 18, 0.4, 0.6},
         drumSounds(mapleStyle())},
        {"Istanbul", "Istanbuldrums",
         {"IstanbulRoomS", 0.7, 1.0, 4500, 10, 0.5, 0.55},
         {"IstanbulRoomL", 1.3, 1.7, 4000, 22, 0.4, 0.6},
         drumSounds(istanbulStyle())},
        {"Vintage", "Gretsch Vintage Antique 1970",
         {"VintageRoomS", 0.65, 0.9, 5500, 9, 0.6, 0.6},
         {"VintageRoomL", 1.2, 1.6, 5000, 20, 0.45, 0.65},
         drumSounds(vintageStyle())},
    };
}

std::vector<SoundDef> buildPercussion() {
    using T = Treatment;
    constexpr double darbukaRing = 1260.0;
    return {
        // Perc1: the goblet drum.
        {"DarbukaTek", "Darbuka Tek", 7, {60}, 0.35, -0.2, 0.2, 0.5, T::Hand, false,
         [](double v, Random& r) { return darbukaTek(darbukaRing, v, r); }},
        {"DarbukaDoum", "Darbuka Doum", 7, {61}, 0.42, -0.2, 0.2, 0.7, T::Hand, false,
         [](double v, Random& r) { return darbukaDoum(108.0, v, r); }},
        {"DarbukaKa", "Darbuka Ka", 7, {62}, 0.25, -0.2, 0.2, 0.45, T::Hand, false,
         [](double v, Random& r) { return darbukaKa(darbukaRing, v, r); }},
        {"DarbukaSlap", "Darbuka Slap", 7, {63}, 0.38, -0.2, 0.2, 0.4, T::Hand, false,
         [](double v, Random& r) { return darbukaSlap(108.0, v, r); }},
        {"DarbukaRoll", "Darbuka Roll", 7, {64}, 0.33, -0.2, 0.2, 0.6, T::Hand, false,
         [](double v, Random& r) { return darbukaRoll(darbukaRing, v, r); }},
        // Perc2: the frame drums and hands.
        {"Clap", "Hand Clap", 8, {39}, 0.30, 0.1, 0.4, 0.35, T::Hand, false,
         [](double v, Random& r) { return clap(v, r); }},
        {"Riq", "Riq Jingles", 8, {54}, 0.22, 0.25, 0.3, 0.6, T::Hand, false,
         [](double v, Random& r) { return jingles("riq", 5, v, r); }},
        {"DefDoum", "Def Doum", 8, {56}, 0.40, 0.25, 0.2, 0.7, T::Hand, false,
         [](double v, Random& r) { return frameDoum(78.0, 0.32, v, r); }},
        {"DefTek", "Def Tek", 8, {65}, 0.28, 0.25, 0.2, 0.35, T::Hand, false,
         [](double v, Random& r) { return frameTek(160.0, v, r); }},
        {"RiqTek", "Riq Tek", 8, {67}, 0.28, 0.25, 0.3, 0.6, T::Hand, false,
         [](double v, Random& r) {
             Mono out = frameTek(270.0, v, r);
             Mono ring = jingles("riq", 3, v * 0.7, r);
             mixInto(out, ring, 0.6);
             return out;
         }},
        // The "+" kits' extended set.
        {"DohollaDoum", "Doholla Doum", 7, {69}, 0.44, -0.35, 0.2, 0.7, T::Hand, true,
         [](double v, Random& r) { return darbukaDoum(72.0, v, r); }},
        {"DohollaTek", "Doholla Tek", 7, {70}, 0.33, -0.35, 0.2, 0.5, T::Hand, true,
         [](double v, Random& r) { return darbukaTek(760.0, v, r); }},
        {"Bendir", "Bendir", 8, {66}, 0.38, 0.4, 0.2, 0.7, T::Hand, true,
         [](double v, Random& r) { return bendir(66.0, v, r); }},
        {"Zills", "Zills", 8, {68}, 0.18, 0.15, 0.3, 1.0, T::Metal, true,
         [](double v, Random& r) { return zills(v, r); }},
        {"ClapGroup", "Hand Claps", 8, {71}, 0.34, 0.0, 0.6, 0.5, T::Hand, true,
         [](double v, Random& r) {
             Mono out(framesFor(0.5), 0.0f);
             for (int k = 0; k < 5; ++k)
                 mixInto(out, clap(v * r.uniform(0.8, 1.0), r), 0.5,
                         framesFor(r.uniform(0.0, 0.022)));
             return out;
         }},
    };
}

std::vector<KitDef> buildKits() {
    // Catalogue order: natural plain, natural "+", processed plain, processed "+".
    std::vector<KitDef> list;
    const std::vector<Family>& fam = families();
    for (int processed = 0; processed < 2; ++processed)
        for (int plus = 0; plus < 2; ++plus)
            for (int f = 0; f < 3; ++f) {
                std::string name = fam[std::size_t(f)].kitName + (processed ? " Processed" : " Natural") +
                                   (plus ? " +" : "");
                std::string code = fam[std::size_t(f)].code + (processed ? "P" : "N") + (plus ? "X" : "");
                list.push_back({name, f, processed == 1, plus == 1, code});
            }
    return list;
}

} // namespace

const std::vector<Family>& families() {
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
    return owner + (processed ? "P-" : "N-") + sound.id + "-" + std::to_string(layer + 1);
}

std::string roomFile(const Family& family, bool large, const SoundDef& sound, int layer) {
    const RoomSpec& room = large ? family.largeRoom : family.smallRoom;
    return room.name + "-" + sound.id + "-" + std::to_string(layer + 1);
}

const std::string& instrumentName(int type) {
    static const std::string names[9] = {"None", "Kick", "Snare", "Tom", "HiHat",
                                         "Ride", "Crash", "Perc1", "Perc2"};
    return names[type >= 1 && type <= 8 ? type : 0];
}

} // namespace bz::datagen
