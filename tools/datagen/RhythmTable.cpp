/*
 * Builds the rhythm table once, on the first call to `rhythms()`, and supplies the meter
 * arithmetic that places a beat in its bar. Each entry lists, in order: the name, the file number,
 * the tempo range, the meter, the grouping in units of the meter, the bars per cycle, the skeleton
 * segments, the variants, the custom flags and the ending. `groupStarts` turns the grouping into
 * quarter-note offsets. `metricLevel` ranks a beat first against those offsets, then against the
 * unit, eighth and sixteenth grids.
 */
#include "RhythmTable.h"

#include <cmath>

namespace bz::datagen {

namespace {

// Step lengths in quarter notes: sixteenth, eighth and quarter.
constexpr double k16 = 0.25, k8 = 0.5, k4 = 1.0;

// A variant written per half cycle, played twice.
Variant twice(const std::string& name, const std::string& half, double step) {
    // Joins the half to itself as one segment. "D-KDD-S-" at k16 becomes 16 steps × 0.25 = 4
    // quarter notes, one 4/4 bar.
    return {name, {{half + half, step}}};
}

// In the entries shown, step count × step length fills the cycle. Churchuna in 10/8 has 10 steps ×
// 0.5 = 5 = barBeats. Chiftetelli has two 8-step eighth segments for its two bars.
std::vector<RhythmDef> build() {
    // In x/4 meters with these groupings, every quarter note is a group start.
    const std::vector<int> four{1, 1, 1, 1}, two{1, 1}, three{1, 1, 1};
    // Four and two groups of three eighths, for 12/8 and 6/8.
    const std::vector<int> twelve8{3, 3, 3, 3}, six8{3, 3};
    // The mean tempo decides the grid. Dishka's (210 + 290) / 2 = 250 is above 180, so its hits
    // take eighths, while Wals's 125 keeps sixteenths.
    return {
        {"Ayoub-Zar", 100, 80, 120, 4, 4, four, 1, {{"D--KD-T-D--KD-T-", k16}},
         {{"plain D-DT", {{"D-DTD-DT", k8}}}}},
        {"Baio", 101, 85, 125, 4, 4, four, 1, {{"D--DD-T-D--DD-T-", k16}},
         {twice("ka and slap D-KDD-S-", "D-KDD-S-", k16)}},
        {"Chiftetelli", 102, 70, 110, 4, 4, four, 2, {{"D-KT-KT-", k8}, {"D-D-T---", k8}},
         {{"rests rolled", {{"D-KT-KT-", k8}, {"D-D-TKTK", k8}}}}},
        {"Churchuna", 103, 70, 110, 10, 8, {3, 2, 2, 3}, 1, {{"D-TT-D-T--", k8}},
         {{"Turkish last tek", {{"D-TT-D-T-T", k8}}}}},
        {"Dabkkah", 104, 85, 125, 4, 4, four, 1, {{"D-D-D-T-D--T--T-", k16}},
         {{"Malfuf feel", {{"D--T--T-D--T--T-", k16}}}, {"Saidi feel", {{"DT-DD-T-", k8}}}}},
        {"Darig", 105, 80, 120, 12, 8, twelve8, 1, {{"D-T-T-D-T-T-", k8}},
         {{"alternative D--T-TD--T-T", {{"D--T-TD--T-T", k8}}}}, FeetOnPulses},
        {"Daza", 106, 80, 120, 12, 8, twelve8, 1, {{"D--TT-D-TT-T", k8}}},
        {"Dishka", 107, 210, 290, 12, 8, twelve8, 1, {{"D-TD-TD-T-T-", k8}}, {}, ClapsOnPulses},
        {"Fallahi", 108, 75, 115, 4, 4, four, 1, {{"DKTKDKT-DKTKDKT-", k16}},
         {twice("simpler DT-TD-T-", "DT-TD-T-", k16)}},
        {"Fazani", 109, 75, 115, 4, 4, four, 1, {{"DT-TDTT-", k8}},
         {{"slap first, bass on the frame", {{"XT-TDTT-", k8}}}}, FrameDoums},
        {"Jirk", 110, 80, 120, 4, 4, four, 1, {{"D-T--DT-", k8}},
         {{"D-T-TDT-", {{"D-T-TDT-", k8}}}, {"D-T-TDTD", {{"D-T-TDTD", k8}}}}},
        {"Karachi", 111, 80, 120, 4, 4, four, 1, {{"T---T-D-T---T-D-", k16}},
         {twice("ornamented T--KT-D-", "T--KT-D-", k16)}},
        {"Laz Havasi", 112, 200, 300, 7, 8, {2, 2, 3}, 1, {{"D-T-T--", k8}},
         {{"D-T-D--", {{"D-T-D--", k8}}}}},
        {"Libi", 113, 85, 125, 4, 4, four, 1, {{"D--T--T-D--T--T-", k16}}, {}, ClapsOnTeks},
        {"Maghrebi", 114, 75, 115, 6, 8, six8, 1, {{"TTD--T-TD---", k16}}, {}, FrameDoums},
        {"Maksum", 115, 110, 150, 4, 4, four, 1, {{"DT-TD-T-", k8}},
         {{"walking DKTKDKT-", {{"DKTKDKT-", k8}}}, {"Egyptian slaps", {{"DS-SD-S-", k8}}}}},
        {"Malfuf", 116, 100, 140, 2, 4, two, 1, {{"D--T--T-", k16}},
         {{"ornamented DkkSkkSk", {{"DKKSKKSK", k16}}}}},
        {"Mambo Sudani", 117, 100, 140, 4, 4, four, 1, {{"D--T--D-", k8}}, {}, Clave},
        {"Masmoudy Kebir", 118, 100, 140, 4, 4, four, 2, {{"D-D---T-", k8}, {"D---T---", k8}},
         {{"walking D-D-D---", {{"D-D-D---", k8}, {"D---T---", k8}}}}},
        {"Nubian Reggae", 119, 60, 94, 4, 4, four, 1, {{"--K-T-K-D-K-T-K-", k16}}, {}, Skank},
        {"Nubian Samba", 120, 95, 135, 4, 4, four, 1, {{"K-KTD-KTK-KTD-KT", k16}}, {}, KaLine},
        {"Rai", 121, 75, 115, 4, 4, four, 1, {{"T---T-D-T---T-D-", k16}}, {}, FrameDoums},
        {"Rhumba Khaligi", 122, 70, 100, 4, 4, four, 1, {{"D--D--T-D--D--T-", k16}},
         {twice("DkkDkkSk", "DKKDKKSK", k16)}, ClapsOnTeks},
        {"Rhumba Masri", 123, 85, 125, 2, 4, two, 1, {{"D--T--D-", k16}},
         {{"slow D---T-D-", {{"D---T-D-", k16}}}}},
        {"Roman Havasi", 124, 105, 145, 9, 8, {2, 2, 2, 3}, 1, {{"D-T-D-TT-", k8}},
         {{"D-T-D-TTT", {{"D-T-D-TTT", k8}}}}},
        {"Saidi", 125, 90, 130, 4, 4, four, 2, {{"DT-DD-T-", k8}, {"DT-DD-T-", k8}},
         {{"first doum dropped in bar 2", {{"DT-DD-T-", k8}, {"-T-DD-T-", k8}}}}},
        {"Samai Thakil", 126, 100, 140, 10, 4, {3, 2, 2, 3}, 1, {{"D--T-DDT--", k4}},
         {{"lighter D--T-D-T--", {{"D--T-D-T--", k4}}}}},
        {"Sudasi", 127, 100, 140, 16, 4, {4, 6, 6}, 1,
         {{"D--T--T-D--T--T-", k16}, {"D--DD--DD-T-", k8}, {"D--DD--DD-T-", k8}},
         {{"6/4 DDD--D--D-T-", {{"D--T--T-D--T--T-", k16}, {"DDD--D--D-T-", k8}, {"DDD--D--D-T-", k8}}},
          {"6/4 DDD-TD-TDDT-", {{"D--T--T-D--T--T-", k16}, {"DDD-TD-TDDT-", k8}, {"DDD-TD-TDDT-", k8}}}}},
        {"Sufi", 128, 80, 120, 4, 4, four, 1, {{"D-DTT-T-", k8}}, {}, FrameDoums},
        {"Tom Tom", 129, 65, 95, 6, 8, {2, 4}, 1, {{"D-T-T-", k8}}, {}, TomLed},
        {"Uncle Fallahi", 130, 100, 140, 4, 4, four, 1, {{"DT-TD-T-DT-TD-T-", k16}}},
        {"Wahda", 131, 70, 110, 4, 4, four, 1, {{"D--T--T-", k8}},
         {{"Wahda w-Nuss", {{"D--T--T-D---T---", k16}}}}},
        {"Wahrani", 132, 70, 110, 6, 8, six8, 1, {{"D-D-T-TKTKT-", k16}}},
        {"Wals", 133, 105, 145, 3, 4, three, 1, {{"D-T-T-", k8}}},
        {"Zafa", 134, 70, 110, 4, 4, four, 1, {{"D-TKT-T-D-T-T---", k16}}, {}, Procession, "D-T-D---"},
        {"Zorofat", 135, 100, 140, 13, 4, {3, 3, 2, 5}, 1, {{"D--T--D-DDT--", k4}}},
    };
}

} // namespace

// Churchuna's {3, 2, 2, 3} with a 0.5 unit gives 0, 1.5, 2.5 and 3.5. The bar's end, 5, is not
// pushed.
std::vector<double> RhythmDef::groupStarts() const {
    std::vector<double> out;
    double at = 0.0;
    for (int g : grouping) {
        out.push_back(at);
        at += g * unitBeats();
    }
    return out;
}

int RhythmDef::metricLevel(double beat) const {
    // `fmod` keeps the sign of `beat`, so a negative beat is wrapped here. In a 4-beat bar, -0.5
    // becomes 3.5, and 9.25 becomes 1.25.
    double inBar = std::fmod(beat, barBeats());
    if (inBar < 0) inBar += barBeats();
    // The 1e-6 tolerance absorbs rounding in beats built from sums of steps.
    for (double start : groupStarts())
        if (std::fabs(inBar - start) < 1e-6) return 0;
    // True when `inBar` is a whole multiple of `step`.
    auto on = [&](double step) { return std::fabs(inBar / step - std::round(inBar / step)) < 1e-6; };
    // In x/8 the unit is 0.5, so every eighth that is not a group start returns 1 here and level 2
    // is never reached. In Samai Thakil (10/4, groups at 0, 3, 5, 7), beat 1 gives 1.
    if (on(unitBeats())) return 1;
    if (on(0.5)) return 2;
    return 3;
}

const std::vector<RhythmDef>& rhythms() {
    // A function-local static is built on the first call, with thread-safe initialisation. The
    // returned reference stays valid for the whole run.
    static const std::vector<RhythmDef> table = build();
    return table;
}

} // namespace bz::datagen
