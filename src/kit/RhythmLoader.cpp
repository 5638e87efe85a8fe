#include "kit/RhythmLoader.h"

#include "data/Config.h"
#include "kit/KdrMidiFileRead.h"
#include "kit/RhythmCatalogue.h"
#include "platform/Paths.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace bz {

namespace {

// A folder opens for reading on some systems but holds no rhythm: only a
// regular file (or a link to one) counts.
bool canOpen(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::FILE* probe = std::fopen(path.c_str(), "r");
    if (probe == nullptr)
        return false;
    std::fclose(probe);
    return true;
}

} // namespace

Rhythm makeRhythm(std::vector<Pattern> patterns, double numerator, double denominator) {
    Rhythm rhythm;
    for (Pattern& pattern : patterns)
        (pattern.channel == 1 ? rhythm.variations : rhythm.fills)
            .patterns.push_back(std::move(pattern));
    rhythm.variations.numerator = rhythm.fills.numerator = numerator;
    rhythm.variations.denominator = rhythm.fills.denominator = denominator;
    return rhythm;
}

void loadRhythms(std::vector<Rhythm>& out, const std::string& dataFolder) {
    for (const RhythmInfo& info : rhythmCatalogue()) {
        const std::string path =
            platform::joinPath(dataFolder, "data/" + info.fileNumber + ".mid");
        if (!canOpen(path))
            continue;
        KdrMidiFileRead reader(path);
        if (!reader.isOpen())
            throw midi_error::kCannotOpen;
        reader.read();
        out.push_back(
            makeRhythm(std::move(reader.patterns()), reader.numerator(), reader.denominator()));
    }
}

void loadRhythms(std::vector<Rhythm>& out) { loadRhythms(out, readDataFolder()); }

} // namespace bz
