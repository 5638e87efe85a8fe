/*
 * Checks the rhythm catalogue lookups. rhythmInfo covers indices 0 to 35, where entry i has file
 * number 100 + i and a group of at most 2. kitName covers indices 0 to 11. Both throw
 * std::out_of_range one step past either end.
 */
#include "kit/RhythmCatalogue.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(RhythmCatalogue, LastEntriesAndFileNumbers) {
    const bz::RhythmInfo& last = bz::rhythmInfo(35);
    EXPECT_EQ(last.name, "Zorofat");
    EXPECT_EQ(last.fileNumber, "135");
    EXPECT_EQ(last.tempoRange, "100-140");
    EXPECT_EQ(last.timeSignature, "13/4 (3+3+2+5)");
    EXPECT_EQ(last.group, 2u);
    EXPECT_EQ(bz::rhythmInfo(2).name, "Chiftetelli");

    for (int i = 0; i < bz::kRhythmCount; ++i) {
        EXPECT_EQ(bz::rhythmInfo(i).fileNumber, std::to_string(100 + i));
        EXPECT_LE(bz::rhythmInfo(i).group, 2u);
    }
    EXPECT_THROW(bz::rhythmInfo(36), std::out_of_range);
    EXPECT_THROW(bz::rhythmInfo(-1), std::out_of_range);
}

// kitName takes an index from 0 to 11 and throws at 12; 5 + 6 is written out as a sum.
TEST(RhythmCatalogue, KitNamesByInstrumentAndSound) {
    EXPECT_EQ(bz::kitName(5 + 6), "Gretsch Vintage Antique 1970 Processed +");
    EXPECT_EQ(bz::kitName(6), "Gretsch Renown Maple Processed");
    EXPECT_EQ(bz::kitName(0), "Gretsch Renown Maple Natural");
    EXPECT_THROW(bz::kitName(12), std::out_of_range);
}
