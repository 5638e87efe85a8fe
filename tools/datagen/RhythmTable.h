#pragma once
// The 36 rhythms as the composer needs them: meter and its grouping, tempo,
// the traditional doum/tek/ka skeleton of one cycle, the known variants of
// that skeleton and how the rhythm is usually arranged.
#include <string>
#include <vector>

namespace bz::datagen {

// A run of skeleton steps of one length ("D" doum, "T" tek, "K" ka,
// "S" slap, "X" slap over a frame-drum doum, "-" rest).
struct Segment {
    std::string strokes;
    double step; // quarter notes per step
};

// A traditional variant of the skeleton: a whole cycle in the same notation.
struct Variant {
    std::string name;
    std::vector<Segment> strokes;
};

// Arrangement customs of a rhythm, added to the variations that suit them.
enum Custom : unsigned {
    ClapsOnTeks = 1u << 0,   // hand claps double the teks
    ClapsOnPulses = 1u << 1, // hand claps on every group start
    FrameDoums = 1u << 2,    // frame drum (def, bendir) carries the doums
    Clave = 1u << 3,         // a 3-3-2 clave line and bell accents
    FeetOnPulses = 1u << 4,  // stamped pulses 1 and 3 of four (Darig's feet)
    Skank = 1u << 5,         // off-beat skank, claps on 2 and 4 (one drop)
    KaLine = 1u << 6,        // a running sixteenth ka line with accents
    TomLed = 1u << 7,        // toms carry the strokes
    Procession = 1u << 8,    // loud percussion group: doholla, zills, claps
};

struct RhythmDef {
    std::string name;
    int fileNumber;
    int tempoLow, tempoHigh;
    int numerator, denominator;
    std::vector<int> grouping; // beats of the bar in units of 1/denominator
    int cycleBars;
    std::vector<Segment> skeleton; // the whole cycle
    std::vector<Variant> variants = {};
    unsigned customs = 0;
    std::string ending = {}; // a traditional ending figure (last group, in the skeleton's step)

    double barBeats() const { return numerator * 4.0 / denominator; }
    double cycleBeats() const { return barBeats() * cycleBars; }
    double tempo() const { return (tempoLow + tempoHigh) / 2.0; }
    // One unit of the meter (an eighth in x/8, a quarter in x/4).
    double unitBeats() const { return 4.0 / denominator; }
    // The finest step any hit may take: sixteenths, eighths when fast.
    double gridBeats() const { return tempo() > 180 ? 0.5 : 0.25; }
    // Starts of the bar's groups, in quarter notes from the bar start.
    std::vector<double> groupStarts() const;
    // 0 group start, 1 other unit of the meter, 2 eighth, 3 sixteenth.
    int metricLevel(double beat) const;
    bool isGroupStart(double beat) const { return metricLevel(beat) == 0; }
};

const std::vector<RhythmDef>& rhythms();

} // namespace bz::datagen
