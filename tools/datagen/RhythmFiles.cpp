/*
 * Turns each rhythm of the table into MIDI files. It composes the rhythm, then writes one format-1
 * file with a header-only first track, one track per variation and one per fill. After that it
 * writes one format-0 file per pattern. Beats become ticks at kDivision per quarter note. Every
 * track gets its name first, and `addPattern` adds the notes before it sets the track's end.
 */
#include "RhythmFiles.h"

#include "Composer.h"
#include "MidiWriter.h"

#include <cmath>
#include <cstdio>

namespace bz::datagen {

namespace {

// 480 / 8 = 60 ticks, a 32nd note.
constexpr std::uint32_t kNoteLength = kDivision / 8; // a 32nd: short, never overlapping

std::uint32_t ticks(double beats) {
    // Rounds to the nearest tick: 1.5 beats become 720.
    return std::uint32_t(std::lround(beats * kDivision));
}

void addPattern(MidiTrack& track, const ComposedPattern& pattern, int channel) {
    for (const Hit& h : pattern.hits)
        track.addNote(ticks(h.beat), channel, h.note, h.velocity, kNoteLength);
    // The end is the pattern's full length, so a pattern that closes on rests still loops at its
    // true length.
    track.setEnd(ticks(pattern.lengthBeats));
}

void addHeader(MidiTrack& track, const RhythmDef& r, const std::string& name) {
    track.addName(name);
    track.addTimeSignature(r.numerator, r.denominator);
    track.addTempo(r.tempo());
}

std::string twoDigits(int n) {
    // 7 gives "07" and 25 stays "25".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// "Variation 7: walking DKTKDKT- (darbuka, riq)": the number the user picks,
// the traditional form it plays and its instrumentation.
std::string trackName(const char* kind, std::size_t index, const ComposedPattern& p) {
    // Counts from 1, so the pattern at index 6 is named "Variation 7".
    return std::string(kind) + " " + std::to_string(index + 1) + ": " + p.form + " (" + p.style +
           ")";
}

} // namespace

int writeRhythmFiles(const std::string& dataFolder) {
    int files = 0;
    for (const RhythmDef& r : rhythms()) {
        ComposedRhythm composed = compose(r);
        std::string number = std::to_string(r.fileNumber);

        // Track 0 carries only the name, time signature and tempo.
        std::vector<MidiTrack> tracks(1);
        addHeader(tracks[0], r, r.name);
        for (std::size_t i = 0; i < composed.variations.size(); ++i) {
            MidiTrack& t = tracks.emplace_back();
            t.addName(trackName("Variation", i, composed.variations[i]));
            // Variations go on channel index 0 and fills on index 1, so the two sets stay apart in
            // the one file.
            addPattern(t, composed.variations[i], 0);
        }
        for (std::size_t i = 0; i < composed.fills.size(); ++i) {
            MidiTrack& t = tracks.emplace_back();
            t.addName(trackName("Fill", i, composed.fills[i]));
            addPattern(t, composed.fills[i], 1);
        }
        // A format-1 file holds every track side by side.
        writeMidiFile(dataFolder + "/" + number + ".mid", 1, kDivision, tracks);
        ++files;

        // Captures `r`, `number` and `files` by reference. Each call writes one file and counts
        // it.
        auto writePattern = [&](const ComposedPattern& p, int index, const std::string& name) {
            MidiTrack track;
            addHeader(track, r, r.name + " " + name);
            // Channel index 9, the General MIDI drum channel.
            addPattern(track, p, 9);
            writeMidiFile(dataFolder + "/" + number + twoDigits(index) + ".mid", 0, kDivision,
                          {track});
            ++files;
        };
        for (std::size_t i = 0; i < composed.variations.size(); ++i)
            writePattern(composed.variations[i], int(i) + 1,
                         trackName("Variation", i, composed.variations[i]));
        for (std::size_t i = 0; i < composed.fills.size(); ++i)
            writePattern(composed.fills[i], int(i) + 25, trackName("Fill", i, composed.fills[i]));
    }
    // Each rhythm adds 1 + variations + fills to the count.
    return files;
}

} // namespace bz::datagen
