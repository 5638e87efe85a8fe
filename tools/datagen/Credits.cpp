/*
 * Builds the credits text by walking every family's sounds and then the percussion sounds, filing
 * each sound under every library folder it names. It then prints the libraries in the order
 * libraries() returns them, each with the owners and sounds that use it. Sounds that name no
 * library go to a separate synthesised list, and the fixed licence terms close the text.
 * writeCredits writes this text and a short licence note into the output folder.
 */
#include "Credits.h"

#include "Kits.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bz::datagen {

namespace {

// Appended unchanged as the last section of creditsText's result, after the synthesised list.
constexpr const char* kTerms =
    "Licence terms of the sample files\n"
    "---------------------------------\n"
    "Every sample file under samples/ is made from the recordings of one library\n"
    "listed above (the \"Reverb\" channels from the same recordings through our\n"
    "room) and is distributed under that library's licence:\n"
    "  - files made from a CC-BY-SA library are shared alike, under\n"
    "    CC-BY-SA-3.0 (https://creativecommons.org/licenses/by-sa/3.0/);\n"
    "  - files made from a GPL-2 library are under the GNU General Public\n"
    "    License version 2; the recordings they are made from are the\n"
    "    Debian package named with the library, and the program that makes\n"
    "    them from it is tools/datagen of this project's source.\n"
    "Changes made: layers chosen and derived (softer layers darkened), stereo\n"
    "channels time-aligned and narrowed, converted to 44.1 kHz 24-bit, room\n"
    "reverberation added, and for the processed kits equalised, compressed\n"
    "and saturated. Sounds marked \"synthesised\" and the rhythm files are this\n"
    "project's own work.\n";

// Throws when the file cannot be opened or the write fails, since the stream's fail state covers
// both; ofstream creates no folders, so the target folder must already exist.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

} // namespace

std::string creditsText() {
    // Library folder -> (kit or "Percussion") -> the sounds made from it.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> uses;
    std::string synthesised;
    // Consecutive sounds of one owner under the same library share a line: Snare then Kick of one
    // kit from folder X give a single entry "Snare, Kick". An owner that returns after another
    // owner starts a new line. A sound naming two libraries is filed under both, and one naming
    // none goes only to the synthesised list.
    auto note = [&](const std::string& owner, const SoundDef& sound) {
        if (sound.libraries.empty())
            synthesised += "  " + owner + ": " + sound.showName + "\n";
        for (const std::string& l : sound.libraries) {
            auto& list = uses[l];
            if (list.empty() || list.back().first != owner)
                list.push_back({owner, sound.showName});
            else
                list.back().second += ", " + sound.showName;
        }
    };
    for (const Family& family : families())
        for (const SoundDef& sound : family.sounds)
            note(family.kitName + " (Natural and Processed)", sound);
    for (const SoundDef& sound : percussion())
        note("Hand percussion of every kit", sound);

    std::string text = "Brenzo Darvela Drum: credits of the kit recordings\n"
                       "==================================================\n\n"
                       "The kits are made at build time from freely licensed multi-layer drum\n"
                       "recordings packaged by Debian. Thanks to their authors.\n\n";
    // Output order follows libraries(), not the map's alphabetical order. A listed library that no
    // sound uses is skipped, and a folder a sound names but libraries() lacks never appears.
    for (const Library& l : libraries()) {
        auto found = uses.find(l.folder);
        if (found == uses.end())
            continue;
        text += l.title + "\n  Author:  " + l.author + "\n  Licence: " + l.licence +
                "\n  Source:  Debian package " + l.package +
                " (/usr/share/hydrogen/data/drumkits/" + l.folder + ")\n  Used for:\n";
        for (const auto& [owner, sounds] : found->second)
            text += "    " + owner + ": " + sounds + "\n";
        text += "\n";
    }
    if (!synthesised.empty())
        text += "Synthesised (no packaged recording fits)\n" + synthesised + "\n";
    return text + kTerms;
}

void writeCredits(const std::string& outDir) {
    writeFile(outDir + "/CREDITS", creditsText());
    writeFile(outDir + "/data/LICENSE",
              "The sample files of this data folder are made from freely licensed\n"
              "recordings; each carries its source's licence (GPL-2 or CC-BY-SA-3.0,\n"
              "shared alike). See CREDITS next to this folder for every source,\n"
              "author and licence, and which sounds come from it.\n");
}

} // namespace bz::datagen
