#pragma once
// Builds a small data folder for tests: kits described in code are written
// as data/SetupData.xml with their samples (scrambled 24-bit file pairs,
// through the sample writer), rhythms as data/1NN.mid, and a kdr.ini that
// names the folder. `useConfig` points KDR_CONFIG at that file.
//
// The data folder is read once per process (and once per loaded plug-in
// file), so a test program builds one folder and shares it:
// `sharedTestDataFolder()` does that with the standard test kit.
#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bz::test {

// One stereo sample file pair; `name` is its channel name in the kit
// ("Reverb" makes it the reverb channel).
struct TestChannel {
    std::string name;
    std::vector<std::int32_t> left;  // 24-bit values
    std::vector<std::int32_t> right; // same length as `left`
    std::uint32_t sampleRate = 44100;
};

// The channels played for one inclusive velocity range.
struct TestLayer {
    std::int32_t start = 1;
    std::int32_t end = 127;
    std::vector<TestChannel> channels;
};

struct TestKey {
    std::int32_t note = 36;
    std::int32_t instrument = 1; // mixer instrument 1..8, 0 for none
    std::vector<TestLayer> layers;
};

struct TestKit {
    std::string name;
    std::vector<TestKey> keys;
    // More kit names that play the same instruments and keys (the sample
    // files are then shared).
    std::vector<std::string> aliases;
};

// One note of a pattern at a position in quarter notes.
struct TestEvent {
    double beat = 0.0;
    std::int32_t note = 36;
    std::int32_t velocity = 100;
};

// A pattern; channel 1 makes it a variation, any other channel a fill. Its
// length is the number of whole bars that holds its last event.
struct TestPattern {
    std::int32_t channel = 1;
    std::vector<TestEvent> events;
};

struct TestRhythm {
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
    std::vector<TestPattern> patterns;
};

// A constant sample of `frames` frames: left `left`, right `right`.
TestChannel constantChannel(const std::string& name, std::int32_t frames, std::int32_t left,
                            std::int32_t right, std::uint32_t sampleRate = 44100);

// The standard test kit under `name`: every audition note (36 38 47 42 51
// 49 61 56) and the hi-hats 44 and 46 on their instruments, each with two
// layers (1-63 and 64-127) of a constant "Direct" channel and a constant
// "Reverb" channel. Levels, in 24-bit units: direct left kDirectLeft, right
// kDirectRight, reverb both kReverbLevel; the soft layer at half these.
// Note 36 and 46 last 3 s, the others 0.25 s (at 44100 Hz). Note
// kFullScaleNote (Perc1) plays one full-scale channel on both sides for
// 0.5 s in one layer.
inline constexpr std::int32_t kDirectLeft = 4194304;  // 0.5 of full scale
inline constexpr std::int32_t kDirectRight = 2097152; // 0.25
inline constexpr std::int32_t kReverbLevel = 1048576; // 0.125
inline constexpr std::int32_t kFullScale24 = 8388607;
inline constexpr std::int32_t kFullScaleNote = 40;
TestKit standardTestKit(const std::string& name);

// One rhythm: a 4/4 variation with a kick on each beat, and a fill on
// channel 2 with a snare on each beat.
TestRhythm standardTestRhythm();

class TestDataFolder {
  public:
    // A fresh folder below the system's temporary folder.
    TestDataFolder();
    // Removes the folder unless `keep` was called.
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    void addKit(TestKit kit) { kits.push_back(std::move(kit)); }
    // Rhythms are written as data/100.mid, data/101.mid, ... in order.
    void addRhythm(TestRhythm rhythm) { rhythms.push_back(std::move(rhythm)); }
    // Writes everything; raises std::runtime_error when a file cannot be written.
    void write();
    // Sets KDR_CONFIG to this folder's kdr.ini.
    void useConfig() const;
    void keep() { temp.keep(); }

    const std::string& folder() const { return root; }
    std::string configFile() const;

  private:
    void writeSetup() const;
    void writeRhythm(std::size_t index) const;

    kdrtest::TempFolder temp;
    std::string root; // temp's path
    std::vector<TestKit> kits;
    std::vector<TestRhythm> rhythms;
};

// The process's one data folder: all twelve kit names with the standard
// test kit, the standard rhythm in every one of the 36 rhythm files; written and selected through
// KDR_CONFIG at the first call. Any thread; the first call should come before any engine is built.
const TestDataFolder& sharedTestDataFolder();

} // namespace bz::test

#include <gtest/gtest.h>

namespace bz::test {

// Writes the shared test data folder and points KDR_CONFIG at it before the
// first test runs. Register once per test program, e.g.
// `static auto* env = ::testing::AddGlobalTestEnvironment(new SharedDataFolderEnvironment);`
class SharedDataFolderEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { sharedTestDataFolder(); }
};

} // namespace bz::test
