#pragma once
// Arranges a rhythm's skeleton on the kit: 24 variations (sparse, time
// keeping, full grooves, percussion-led) and 24 one-bar fills (light
// breaks to heavy rolls and tom runs).
#include "RhythmTable.h"

#include <vector>

namespace bz::datagen {

struct Hit {
    double beat; // quarter notes from the pattern start
    int note;
    int velocity;
};

struct ComposedPattern {
    double lengthBeats; // whole bars
    std::vector<Hit> hits; // sorted by beat
};

struct ComposedRhythm {
    std::vector<ComposedPattern> variations; // 24
    std::vector<ComposedPattern> fills;      // 24, one bar each
};

ComposedRhythm compose(const RhythmDef& rhythm);

// The notes the patterns play.
namespace note {
constexpr int Kick = 36, SideStick = 37, Snare = 38, Clap = 39, Rimshot = 40;
constexpr int FloorLow = 41, HatClosed = 42, FloorHigh = 43, HatPedal = 44, TomLow = 45;
constexpr int HatOpen = 46, TomLowMid = 47, TomHighMid = 48, Crash = 49, TomHigh = 50;
constexpr int Ride = 51, China = 52, RideBell = 53, Riq = 54, Splash = 55, DefDoum = 56;
constexpr int Crash2 = 57, Tek = 60, Doum = 61, Ka = 62, Slap = 63, Roll = 64, DefTek = 65;
constexpr int RiqTek = 67;
} // namespace note

} // namespace bz::datagen
