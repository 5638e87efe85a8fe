/*
 * Reads each catalogue rhythm's MIDI file from the data folder with KdrMidiFileRead and turns the
 * read patterns into a Rhythm by splitting them on channel. An empty Rhythm is appended before
 * each file is opened, so a file that fails still leaves a slot at its catalogue index. The text
 * of each failure is collected and returned. Rhythms go after whatever `out` already holds.
 */
#include "kit/RhythmLoader.h"

#include "data/Config.h"
#include "kit/KdrMidiFileRead.h"
#include "kit/RhythmCatalogue.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <utility>

namespace bz {

namespace {

// Turns an int code thrown by the MIDI reader into a phrase. A bad header id means the file is not
// MIDI, each listed end-of-data code means it stops early, and any other code is reported as
// damage with its number.
std::string describeMidiError(int code) {
    switch (code) {
    case midi_error::kHeaderId:
        return "it is not a MIDI file";
    case midi_error::kHeaderLength:
    case midi_error::kTrackLength:
    case midi_error::kDeltaEnd:
    case midi_error::kStatusEnd:
    case midi_error::kMetaTypeEnd:
    case midi_error::kMetaLengthEnd:
    case midi_error::kMetaDataEnd:
    case midi_error::kDataByteEnd:
        return "it is cut short (MIDI error " + std::to_string(code) + ")";
    default:
        return "it is damaged (MIDI error " + std::to_string(code) + ")";
    }
}

} // namespace

// Moves each pattern by its channel: channels 1, 2, 1 give two variations and one fill.
Rhythm makeRhythm(std::vector<Pattern> patterns, double numerator, double denominator) {
    Rhythm rhythm;
    for (Pattern& pattern : patterns)
        (pattern.channel == 1 ? rhythm.variations : rhythm.fills)
            .patterns.push_back(std::move(pattern));
    rhythm.variations.numerator = rhythm.fills.numerator = numerator;
    rhythm.variations.denominator = rhythm.fills.denominator = denominator;
    return rhythm;
}

std::vector<std::string> loadRhythms(std::vector<Rhythm>& out, const std::string& dataFolder) {
    std::vector<std::string> problems;
    for (const RhythmInfo& info : rhythmCatalogue()) {
        const std::string path = platform::joinPath(dataFolder, "data/" + info.fileNumber + ".mid");
        // Every rhythm keeps its catalogue index: one that cannot be read
        // stays empty and plays nothing.
        out.emplace_back();
        std::string problem;
        std::FILE* file = platform::openRegularFile(path, &problem);
        if (file == nullptr) {
            problems.push_back("\"" + path + "\" (" + info.name + "): " + problem);
            continue;
        }
        KdrMidiFileRead reader(file);
        // Only an int thrown by the reader is caught; any other exception leaves this function
        // with the empty slot already in `out`.
        try {
            reader.read();
        } catch (int code) {
            problems.push_back("\"" + path + "\" (" + info.name + "): " + describeMidiError(code));
            continue;
        }
        // Overwrites the empty slot appended above; the patterns are moved out of the reader.
        out.back() =
            makeRhythm(std::move(reader.patterns()), reader.numerator(), reader.denominator());
    }
    return problems;
}

std::vector<std::string> loadRhythms(std::vector<Rhythm>& out) {
    return loadRhythms(out, readDataFolder());
}

} // namespace bz
