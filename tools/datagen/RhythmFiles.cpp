#include "RhythmFiles.h"

#include "Composer.h"
#include "MidiWriter.h"

#include <cmath>
#include <cstdio>

namespace bz::datagen {

namespace {

constexpr std::uint32_t kNoteLength = kDivision / 8; // a 32nd: short, never overlapping

std::uint32_t ticks(double beats) { return std::uint32_t(std::lround(beats * kDivision)); }

void addPattern(MidiTrack& track, const ComposedPattern& pattern, int channel) {
    for (const Hit& h : pattern.hits) track.addNote(ticks(h.beat), channel, h.note, h.velocity, kNoteLength);
    track.setEnd(ticks(pattern.lengthBeats));
}

void addHeader(MidiTrack& track, const RhythmDef& r, const std::string& name) {
    track.addName(name);
    track.addTimeSignature(r.numerator, r.denominator);
    track.addTempo(r.tempo());
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

} // namespace

int writeRhythmFiles(const std::string& dataFolder) {
    int files = 0;
    for (const RhythmDef& r : rhythms()) {
        ComposedRhythm composed = compose(r);
        std::string number = std::to_string(r.fileNumber);

        std::vector<MidiTrack> tracks(1);
        addHeader(tracks[0], r, r.name);
        for (std::size_t i = 0; i < composed.variations.size(); ++i) {
            MidiTrack& t = tracks.emplace_back();
            t.addName("Variation " + std::to_string(i + 1));
            addPattern(t, composed.variations[i], 0);
        }
        for (std::size_t i = 0; i < composed.fills.size(); ++i) {
            MidiTrack& t = tracks.emplace_back();
            t.addName("Fill " + std::to_string(i + 1));
            addPattern(t, composed.fills[i], 1);
        }
        writeMidiFile(dataFolder + "/" + number + ".mid", 1, kDivision, tracks);
        ++files;

        auto writePattern = [&](const ComposedPattern& p, int index, const std::string& name) {
            MidiTrack track;
            addHeader(track, r, r.name + " " + name);
            addPattern(track, p, 9);
            writeMidiFile(dataFolder + "/" + number + twoDigits(index) + ".mid", 0, kDivision, {track});
            ++files;
        };
        for (std::size_t i = 0; i < composed.variations.size(); ++i)
            writePattern(composed.variations[i], int(i) + 1, "Variation " + std::to_string(i + 1));
        for (std::size_t i = 0; i < composed.fills.size(); ++i)
            writePattern(composed.fills[i], int(i) + 25, "Fill " + std::to_string(i + 1));
    }
    return files;
}

} // namespace bz::datagen
