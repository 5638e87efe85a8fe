/*
 * Holds the two constant lookup tables behind the catalogue functions: the rhythm rows and the kit
 * names. Each sits in a file-local array built at static initialisation. rhythmCatalogue hands out
 * the whole rhythm array as a fixed-size span. rhythmInfo and kitName check the index and return a
 * reference into their array, valid for the rest of the program.
 */
#include "kit/RhythmCatalogue.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace bz {

// Every field takes its argument by value and moves it in, so temporaries are moved rather than
// copied.
RhythmInfo::RhythmInfo(std::string name, std::string fileNumber, std::string tempoRange,
                       std::string timeSignature, std::uint32_t group)
    : name(std::move(name)), fileNumber(std::move(fileNumber)), tempoRange(std::move(tempoRange)),
      timeSignature(std::move(timeSignature)), group(group) {}

RhythmInfo::~RhythmInfo() = default;

namespace {

// Built during static initialisation, before any entry point of the module runs.
const std::array<RhythmInfo, kRhythmCount> kRhythms{{
    {"Ayoub-Zar", "100", "80-120", "4/4", 0},
    {"Baio", "101", "85-125", "4/4", 1},
    {"Chiftetelli", "102", "70-110", "4/4", 2},
    {"Churchuna", "103", "70-110", "10/8 (3+2+2+3)", 0},
    {"Dabkkah", "104", "85-125", "4/4", 1},
    {"Darig", "105", "80-120", "12/8", 2},
    {"Daza", "106", "80-120", "12/8", 0},
    {"Dishka", "107", "210-290", "12/8", 1},
    {"Fallahi", "108", "75-115", "4/4", 2},
    {"Fazani", "109", "75-115", "4/4", 0},
    {"Jirk", "110", "80-120", "4/4", 1},
    {"Karachi", "111", "80-120", "4/4", 2},
    {"Laz Havasi", "112", "200-300", "7/8 (2+2+3)", 0},
    {"Libi", "113", "85-125", "4/4", 1},
    {"Maghrebi", "114", "75-115", "6/8", 2},
    {"Maksum", "115", "110-150", "4/4", 2},
    {"Malfuf", "116", "100-140", "2/4", 2},
    {"Mambo Sudani", "117", "100-140", "4/4", 2},
    {"Masmoudy Kebir", "118", "100-140", "4/4", 0},
    {"Nubian Reggae", "119", "60-94", "4/4", 1},
    {"Nubian Samba", "120", "95-135", "4/4", 1},
    {"Rai", "121", "75-115", "4/4", 2},
    {"Rhumba Khaligi", "122", "70-100", "4/4", 1},
    {"Rhumba Masri", "123", "85-125", "2/4", 2},
    {"Roman Havasi", "124", "105-145", "9/8", 0},
    {"Saidi", "125", "90-130", "4/4", 2},
    {"Samai Thakil", "126", "100-140", "10/4 (3+2+2+3)", 0},
    {"Sudasi", "127", "100-140", "16/4 (4+6+6)", 2},
    {"Sufi", "128", "80-120", "4/4", 2},
    {"Tom Tom", "129", "65-95", "6/8 (2+4)", 0},
    {"Uncle Fallahi", "130", "100-140", "4/4", 0},
    {"Wahda", "131", "70-110", "4/4", 0},
    {"Wahrani", "132", "70-110", "6/8", 2},
    {"Wals", "133", "105-145", "3/4", 2},
    {"Zafa", "134", "70-110", "4/4", 1},
    {"Zorofat", "135", "100-140", "13/4 (3+3+2+5)", 2},
}};

// Entries 0..2 are three natural kits, 3..5 are the same three with a "+" suffix, and 6..11 repeat
// the first six as processed: index 10 is entry 4 plus 6.
const std::array<std::string, kKitNameCount> kKitNames{
    "Gretsch Renown Maple Natural",
    "Istanbuldrums Natural",
    "Gretsch Vintage Antique 1970 Natural",
    "Gretsch Renown Maple Natural +",
    "Istanbuldrums Natural +",
    "Gretsch Vintage Antique 1970 Natural +",
    "Gretsch Renown Maple Processed",
    "Istanbuldrums Processed",
    "Gretsch Vintage Antique 1970 Processed",
    "Gretsch Renown Maple Processed +",
    "Istanbuldrums Processed +",
    "Gretsch Vintage Antique 1970 Processed +",
};

} // namespace

std::span<const RhythmInfo, kRhythmCount> rhythmCatalogue() {
    // The array converts to a span of its static extent; no copy is made, and the rows stay in the
    // static table.
    return kRhythms;
}

const RhythmInfo& rhythmInfo(int index) {
    // Negative indices are refused too. The error text carries the index, so 36 gives "... out of
    // range : 36".
    if (index < 0 || index >= kRhythmCount)
        throw std::out_of_range("bz::rhythmInfo: rhythm index out of range : " +
                                std::to_string(index));
    return kRhythms[static_cast<std::size_t>(index)];
}

const std::string& kitName(int index) {
    // Applies the same check as rhythmInfo, against the twelve kit names.
    if (index < 0 || index >= kKitNameCount)
        throw std::out_of_range("bz::kitName: kit index out of range : " + std::to_string(index));
    return kKitNames[static_cast<std::size_t>(index)];
}

} // namespace bz
