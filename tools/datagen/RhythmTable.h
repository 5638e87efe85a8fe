#pragma once
// The 36 rhythms as the composer needs them: meter, grouping, tempo and
// the traditional doum/tek/ka skeleton of one cycle.
#include <string>
#include <vector>

namespace bz::datagen {

// A run of skeleton steps of one length ("D" doum, "T" tek, "K" ka,
// "S" slap, "-" rest).
struct Segment {
    std::string strokes;
    double step; // quarter notes per step
};

struct RhythmDef {
    std::string name;
    int fileNumber;
    int tempoLow, tempoHigh;
    int numerator, denominator;
    std::vector<int> grouping; // beats of the bar in units of 1/denominator
    int cycleBars;
    std::vector<Segment> skeleton; // the whole cycle

    double barBeats() const { return numerator * 4.0 / denominator; }
    double cycleBeats() const { return barBeats() * cycleBars; }
    double tempo() const { return (tempoLow + tempoHigh) / 2.0; }
};

const std::vector<RhythmDef>& rhythms();

} // namespace bz::datagen
