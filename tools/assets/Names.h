/*
 * Holds the fixed texts drawn into the generated pictures: thirty-six rhythm names, six kit names
 * split over two lines, and eight mixer instrument names. The picture code indexes each array by
 * frame or row number, so each array's order and count must match the strips and rows that draw
 * it. A kit whose second line is empty is drawn as one line centred in its row.
 */
#pragma once
// Texts printed on the pictures: the rhythms in "Rhythm" parameter order and
// the six kits in "Instrument" parameter order.
#include <array>

namespace assets {

// The rhythm strip draws one row per entry and lights row i on frame i, so this count, its loop
// bound and the strip's frame count must stay equal.
inline constexpr std::array<const char*, 36> kRhythmNames = {
    "Ayoub-Zar",     "Baio",         "Chiftetelli",    "Churchuna",      "Dabkkah",
    "Darig",         "Daza",         "Dishka",         "Fallahi",        "Fazani",
    "Jirk",          "Karachi",      "Laz Havasi",     "Libi",           "Maghrebi",
    "Maksum",        "Malfuf",       "Mambo Sudani",   "Masmoudy Kebir", "Nubian Reggae",
    "Nubian Samba",  "Rai",          "Rhumba Khaligi", "Rhumba Masri",   "Roman Havasi",
    "Saidi",         "Samai Thakil", "Sudasi",         "Sufi",           "Tom Tom",
    "Uncle Fallahi", "Wahda",        "Wahrani",        "Wals",           "Zafa",
    "Zorofat"};

// Two lines each.
inline constexpr std::array<std::array<const char*, 2>, 6> kKitNames = {{
    {"Gretsch Renown", "Maple"},
    {"Istanbuldrums", ""},
    {"Gretsch Vintage", "Antique 1970"},
    {"Gretsch Renown", "Maple +"},
    {"Istanbuldrums +", ""},
    {"Gretsch Vintage", "Antique 1970 +"},
}};

// Indexed by mixer row 0..7; the mixer loop draws exactly eight rows.
inline constexpr std::array<const char*, 8> kInstrumentNames = {"Kick", "Snare", "Tom",   "HiHat",
                                                                "Ride", "Crash", "Perc1", "Perc2"};

} // namespace assets
