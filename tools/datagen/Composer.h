#pragma once
// Arranges a rhythm on the kit: 24 variations, from sparse to busy, each a
// traditional form of the rhythm (its skeleton or a known variant) in its
// own instrumentation, and 24 one-bar fills, each leading the variation of
// the same number into its next downbeat on the bar's grouping.
#include "RhythmTable.h"

#include <string>
#include <vector>

namespace bz::datagen {

struct Hit {
    double beat; // quarter notes from the pattern start
    int note;
    int velocity;
};

struct ComposedPattern {
    double lengthBeats;    // whole bars
    std::vector<Hit> hits; // sorted by beat
    std::string form;      // which traditional form the strokes follow
    std::string style;     // the instrumentation, in a few words
};

struct ComposedRhythm {
    std::vector<ComposedPattern> variations; // 24
    std::vector<ComposedPattern> fills;      // 24, one bar each
};

constexpr int kVariations = 24;
constexpr int kPlainVariation = 14; // the plain traditional form
constexpr const char* kSkeletonForm = "traditional";

ComposedRhythm compose(const RhythmDef& rhythm);

// The strokes of a form (skeleton or variant) of a rhythm, rests left out.
struct Stroke {
    double beat;
    char kind; // D T K S X
};
std::vector<Stroke> formStrokes(const std::vector<Segment>& form);
// The segments of the form named `name` (kSkeletonForm or a variant name).
const std::vector<Segment>& formNamed(const RhythmDef& rhythm, const std::string& name);

// Share of events two patterns have in common: the events (position and
// note) of both, over the events of the larger one.
double overlap(const ComposedPattern& a, const ComposedPattern& b);

// The notes the patterns play.
namespace note {
constexpr int Kick = 36, SideStick = 37, Snare = 38, Clap = 39, Rimshot = 40;
constexpr int FloorLow = 41, HatClosed = 42, FloorHigh = 43, HatPedal = 44, TomLow = 45;
constexpr int HatOpen = 46, TomLowMid = 47, TomHighMid = 48, Crash = 49, TomHigh = 50;
constexpr int Ride = 51, China = 52, RideBell = 53, Riq = 54, Splash = 55, DefDoum = 56;
constexpr int Crash2 = 57, Tek = 60, Doum = 61, Ka = 62, Slap = 63, Roll = 64, DefTek = 65;
constexpr int Bendir = 66, RiqTek = 67, Zills = 68, DohollaDoum = 69, DohollaTek = 70,
              ClapGroup = 71;
} // namespace note

} // namespace bz::datagen
