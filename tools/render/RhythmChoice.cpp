/*
 * Turns command-line text into rhythms and kits, and reads what the plug-in's data says about a
 * rhythm. findRhythm and findKit try a decimal index first, then a name, and raise RenderError for
 * anything else. readRhythmFile and barBeats give the bar length the renderer uses, falling back
 * from the rhythm file to the catalogue's time signature. dataFolderFor finds the folder the
 * rhythm files are read from.
 */
#include "RhythmChoice.h"

#include "RenderOptions.h"
#include "data/Config.h"
#include "kit/KdrMidiFileRead.h"
#include "kit/RhythmCatalogue.h"
#include "kit/RhythmLoader.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace bz::render {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A whole non-negative decimal number, or -1.
int wholeNumber(const std::string& text) {
    // Texts longer than six digits give -1, so std::stoi cannot overflow. Signs, spaces and the
    // empty text also give -1.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(text);
}

RhythmChoice choiceOf(int index) {
    const RhythmInfo& info = rhythmInfo(index);
    RhythmChoice choice;
    choice.index = index;
    choice.name = info.name;
    choice.group = static_cast<int>(info.group);
    choice.fileNumber = info.fileNumber;
    choice.timeSignature = info.timeSignature;
    int low = 0, high = 0;
    // usualTempo is the middle of a "low-high" range, clamped to 20..320; for example, "90-130"
    // gives 110. A text in any other form keeps the default of 120.
    if (std::sscanf(info.tempoRange.c_str(), "%d-%d", &low, &high) == 2)
        choice.usualTempo = std::clamp((low + high) / 2, 20, 320);
    return choice;
}

} // namespace

RhythmChoice findRhythm(const std::string& text) {
    const int number = wholeNumber(text);
    // Digits always mean an index. Names are tried only otherwise, exact matches before
    // case-insensitive ones, so an exact match wins over a name that differs only in case.
    if (number >= 0) {
        if (number >= kRhythmCount)
            throw RenderError("rhythm index " + text + " is beyond 0..35");
        return choiceOf(number);
    }
    const auto catalogue = rhythmCatalogue();
    for (int i = 0; i < kRhythmCount; ++i)
        if (catalogue[static_cast<size_t>(i)].name == text)
            return choiceOf(i);
    for (int i = 0; i < kRhythmCount; ++i)
        if (sameIgnoringCase(catalogue[static_cast<size_t>(i)].name, text))
            return choiceOf(i);
    throw RenderError("unknown rhythm '" + text + "' (see --list-rhythms)");
}

KitChoice findKit(const std::string& text) {
    const int number = wholeNumber(text);
    if (number >= 0) {
        if (number > 5)
            throw RenderError("kit index " + text +
                              " is beyond 0..5 (add --natural or --processed for the sound)");
        return {number, std::nullopt};
    }
    // Names 0..5 are the natural sounds and 6..11 the processed ones, so name 8 gives instrument 2
    // with natural false.
    for (int i = 0; i < kKitNameCount; ++i)
        if (sameIgnoringCase(kitName(i), text))
            return {i % 6, i < 6};
    throw RenderError("unknown kit '" + text + "' (see --list-kits)");
}

std::optional<Rhythm> readRhythmFile(const std::string& dataFolder, const RhythmChoice& rhythm) {
    const std::string path = platform::joinPath(dataFolder, "data/" + rhythm.fileNumber + ".mid");
    KdrMidiFileRead reader(path);
    if (!reader.isOpen())
        return std::nullopt;
    try {
        reader.read();
    } catch (int) {
        return std::nullopt;
    }
    return makeRhythm(std::move(reader.patterns()), reader.numerator(), reader.denominator());
}

double barBeats(const std::optional<Rhythm>& file, const RhythmChoice& rhythm) {
    // Beats are counted in quarter notes: 6/8 gives 6 / (8·0.25) = 3, and 7/8 gives 3.5.
    if (file)
        return file->variations.numerator / (file->variations.denominator * 0.25);
    // If the text cannot be read the 4/4 defaults stay, and a zero or negative part gives 4 beats.
    int numerator = 4, denominator = 4;
    std::sscanf(rhythm.timeSignature.c_str(), "%d/%d", &numerator, &denominator);
    if (numerator <= 0 || denominator <= 0)
        return 4.0;
    return numerator / (denominator * 0.25);
}

std::string dataFolderFor(const std::string& pluginPath) {
    // Without a configuration file the data is looked for beside the plug-in. A file that opens
    // but cannot be parsed stops the run.
    std::ifstream config(configFilePath());
    if (!config.is_open())
        return platform::parentFolder(pluginPath);
    try {
        return parseDataFolder(config);
    } catch (const std::exception& e) {
        throw RenderError("cannot read the configuration file " + configFilePath() + ": " +
                          e.what());
    }
}

} // namespace bz::render
