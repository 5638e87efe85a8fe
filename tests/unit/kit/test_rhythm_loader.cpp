/*
 * Checks bz::loadRhythms, which fills a vector with 36 rhythms read from 100.mid to 135.mid in a
 * data subfolder of the given folder, or of the folder a configuration file names. Within a
 * rhythm, tracks on channel 1 become variations and tracks on channel 2 become fills, and both
 * groups carry the time signature in force. A file that cannot be read leaves its rhythm empty and
 * adds one message to the returned list, so every other rhythm keeps its index.
 */
#include "SmfBuilder.h"

#include "kit/RhythmLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

using smf::Bytes;
using smf::cat;

namespace {

// Index 0 maps to data/100.mid and index 35 to data/135.mid; the path is relative so it can be
// joined to any folder.
std::string fileFor(int index) {
    return "data/" + std::to_string(100 + index) + ".mid";
}

} // namespace

// Ticks are at 480 a beat and a 7/8 bar is 3.5 beats. The first track makes no pattern, yet its
// signature applies to the three tracks after it.
TEST(RhythmLoader, SevenEightTracksSplitByChannel) {
    // Track 1: only the time signature. Tracks 2 and 4 on channel 1, track 3 on channel 2.
    const Bytes variationA = cat({smf::noteOn(0, 1, 36, 100), smf::noteOn(2400, 1, 38, 90)});
    const Bytes fill = cat({smf::noteOn(0, 2, 41, 100), smf::noteOn(1680, 2, 43, 100)});
    const Bytes variationB = cat({smf::noteOn(240, 1, 42, 70)});
    smf::TempFolder folder;
    folder.write(fileFor(0),
                 smf::file({cat({smf::timeSignature(0, 7, 3), smf::endOfTrack()}),
                            cat({variationA, smf::endOfTrack()}), cat({fill, smf::endOfTrack()}),
                            cat({variationB, smf::endOfTrack()})}));

    std::vector<bz::Rhythm> rhythms;
    // Only file 100 exists, yet all 36 slots are made; the missing files only add messages, which
    // this test ignores.
    bz::loadRhythms(rhythms, folder.path.string());
    ASSERT_EQ(rhythms.size(), 36u);
    const bz::Rhythm& r = rhythms[0];
    for (const bz::PatternGroup* g : {&r.variations, &r.fills}) {
        EXPECT_EQ(g->numerator, 7.0);
        EXPECT_EQ(g->denominator, 8.0);
    }
    ASSERT_EQ(r.variations.patterns.size(), 2u);
    ASSERT_EQ(r.fills.patterns.size(), 1u);
    EXPECT_EQ(r.variations.patterns[0].track, 2);
    EXPECT_EQ(r.variations.patterns[1].track, 4);
    EXPECT_EQ(r.fills.patterns[0].track, 3);
    EXPECT_EQ(r.fills.patterns[0].channel, 2);
    EXPECT_DOUBLE_EQ(r.variations.patterns[0].length, 7.0); // beat 5 → two bars of 3.5
    EXPECT_DOUBLE_EQ(r.fills.patterns[0].length, 3.5);      // beat 3.5, on the bar line
    EXPECT_DOUBLE_EQ(r.variations.patterns[1].length, 3.5); // beat 0.5
    ASSERT_EQ(r.variations.patterns[0].events.size(), 2u);
    EXPECT_DOUBLE_EQ(r.variations.patterns[0].events[1].beat, 5.0);
    EXPECT_EQ(r.variations.patterns[0].events[1].note, 38);
    EXPECT_EQ(r.variations.patterns[0].events[1].velocity, 90);
}

// A rhythm that cannot be read stays in its place, empty, and is named once;
// the others keep their catalogue index ("Darig" never plays "Daza").
TEST(RhythmLoader, UnreadableFilesKeepEveryIndex) {
    struct Case {
        const char* name;
        std::function<void(smf::TempFolder&)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"missing", [](smf::TempFolder& f) { std::filesystem::remove(f.path / fileFor(5)); },
         "does not exist"},
        {"folder",
         [](smf::TempFolder& f) {
             std::filesystem::remove(f.path / fileFor(5));
             std::filesystem::create_directory(f.path / fileFor(5));
         },
         "is a folder"},
        {"fifo",
         [](smf::TempFolder& f) {
             std::filesystem::remove(f.path / fileFor(5));
             // An ASSERT inside the lambda can only return from the lambda, so a failed mkfifo is
             // recorded and the checks below still run.
             ASSERT_EQ(::mkfifo((f.path / fileFor(5)).c_str(), 0600), 0);
         },
         "not a regular file"},
        {"truncated header",
         [](smf::TempFolder& f) {
             f.write(fileFor(5), {'M', 'T', 'h', 'd', 0, 0});
         },
         "cut short (MIDI error 111)"},
        {"not MIDI",
         [](smf::TempFolder& f) {
             f.write(fileFor(5), {'R', 'I', 'F', 'F', 0, 0, 0, 6});
         },
         "not a MIDI file"},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, so one case's damage cannot carry into the next.
        smf::TempFolder folder;
        for (int i = 0; i < 36; ++i) // each file's note tells which file it came from
            folder.write(fileFor(i),
                         smf::file({cat({smf::noteOn(0, 1, i, 100), smf::endOfTrack()})}));
        c.damage(folder);
        std::vector<bz::Rhythm> rhythms;
        const std::vector<std::string> problems = bz::loadRhythms(rhythms, folder.path.string());
        ASSERT_EQ(rhythms.size(), 36u) << c.name;
        // Rhythms 4, 6 and 35 still hold notes 4, 6 and 35, so no rhythm after the gap moved down
        // into it.
        EXPECT_EQ(rhythms[4].variations.patterns.at(0).events.at(0).note, 4) << c.name;
        EXPECT_TRUE(rhythms[5].variations.patterns.empty()) << c.name;
        EXPECT_TRUE(rhythms[5].fills.patterns.empty()) << c.name;
        EXPECT_EQ(rhythms[6].variations.patterns.at(0).events.at(0).note, 6) << c.name;
        EXPECT_EQ(rhythms[35].variations.patterns.at(0).events.at(0).note, 35) << c.name;
        // Exactly one message, naming the full path of file 105 and the reason that matches the
        // kind of damage.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_NE(problems[0].find((folder.path / fileFor(5)).string()), std::string::npos);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

// KDR_CONFIG points loadRhythms, called with no folder, at an ini file whose DataFolder line names
// the folder. Only file 103 exists there, so each of the other 35 indices adds a message.
TEST(RhythmLoader, DataFolderComesFromTheConfiguration) {
    smf::TempFolder folder;
    folder.write(fileFor(3), smf::file({cat({smf::noteOn(0, 1, 50, 100), smf::endOfTrack()})}));
    const std::string ini = "DataFolder=" + folder.path.string() + "\n";
    folder.write("kdr.ini", Bytes(ini.begin(), ini.end()));
    ::setenv("KDR_CONFIG", (folder.path / "kdr.ini").c_str(), 1);
    std::vector<bz::Rhythm> rhythms;
    // The variable is removed straight after the call, before any assertion can end the test and
    // leave it set for later tests.
    const auto problems = bz::loadRhythms(rhythms);
    ::unsetenv("KDR_CONFIG");
    ASSERT_EQ(rhythms.size(), 36u);
    EXPECT_EQ(problems.size(), 35u);
    EXPECT_EQ(rhythms[3].variations.patterns.at(0).events.at(0).note, 50);
}
