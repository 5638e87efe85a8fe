#pragma once
// A rhythm in memory: the patterns read from one rhythm MIDI file. Plain
// values, built once on the constructing thread and only read afterwards.
#include <cstdint>
#include <vector>

namespace bz {

// One note-on of a pattern.
struct Event {
    double beat = 0.0;         // quarter notes from the start of the pattern
    std::int32_t note = 0;     // first data byte of the note-on
    std::int32_t velocity = 0; // second data byte; 0 is kept as it is
};

// One track of a rhythm file.
struct Pattern {
    std::vector<Event> events; // in file order
    double length = 0.0;       // quarter notes, a whole number of bars
    std::int32_t channel = 0;  // MIDI channel 1..16 of the track's last note-on
    std::int32_t track = 0;    // track number in the file, the first is 1
};

// The variations or the fills of a rhythm, with the time signature in
// force at the end of its file.
struct PatternGroup {
    std::vector<Pattern> patterns; // in track order
    double numerator = 4.0;
    double denominator = 4.0;
};

struct Rhythm {
    PatternGroup variations; // tracks whose notes are on channel 1
    PatternGroup fills;      // tracks on any other channel
};

} // namespace bz
