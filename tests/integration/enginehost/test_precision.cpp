// Single- and double-precision process calls give the same sound.
#include "EngineHostFixture.h"

#include <random>

namespace bz::test {
namespace {

// Two hosts started the same way get the same parameters and the same MIDI each block. One renders
// through the float entry and the other through the double entry, and each float sample must equal
// the double one rounded to float.
TEST(Precision, ProcessReplacingEqualsProcessDoubleReplacingToFloatPrecision) {
    bz::host::PluginHost single;
    bz::host::PluginHost twin;
    ASSERT_TRUE(startTestEngine(single, false));
    ASSERT_TRUE(startTestEngine(twin, false));
    // The same dense playing on both, limiter on, routed over several pairs.
    for (auto* host : {&single, &twin}) {
        host->setParameter(audio::kLimiter, 0.8f);
        host->setParameter(audio::kMakeUp, 0.6f);
        host->setParameter(audio::kSnareOut, 2 / 7.0f);
        host->setParameter(audio::kCrashOut, 5 / 7.0f);
    }
    const int notes[] = {36, 38, 42, 46, 49, 51, 56, 61, 47, 44, 40};
    // The fixed seed makes the offsets, notes and velocities repeat on every run, and both hosts
    // receive the same vector.
    std::mt19937 random(7);
    constexpr int kFrames = 256;
    std::vector<std::vector<float>> floats(16, std::vector<float>(kFrames));
    std::vector<std::vector<double>> doubles(16, std::vector<double>(kFrames));
    float* floatPtrs[16];
    double* doublePtrs[16];
    for (int c = 0; c < 16; ++c) {
        floatPtrs[c] = floats[c].data();
        doublePtrs[c] = doubles[c].data();
    }
    std::size_t compared = 0;
    for (int blockIndex = 0; blockIndex < 300; ++blockIndex) {
        std::vector<bz::host::MidiMessage> midi;
        // Three note-ons per block: offset 0..255, a note from the 11-entry table, and velocity
        // 1..127, so none is a velocity-0 note-on.
        for (int k = 0; k < 3; ++k)
            midi.push_back({static_cast<std::int32_t>(random() % kFrames), 0x90,
                            static_cast<std::uint8_t>(notes[random() % 11]),
                            static_cast<std::uint8_t>(1 + random() % 127)});
        single.sendMidi(midi);
        twin.sendMidi(midi);
        single.processReplacing(nullptr, floatPtrs, kFrames);
        twin.processDoubleReplacing(nullptr, doublePtrs, kFrames);
        for (int c = 0; c < 16; ++c)
            for (int i = 0; i < kFrames; ++i) {
                // The test asks for exact equality, not nearness.
                ASSERT_EQ(floats[c][i], static_cast<float>(doubles[c][i]))
                    << "block " << blockIndex << " channel " << c << " frame " << i;
                // Counts nonzero samples: 300 blocks × 16 channels × 256 frames gives 1,228,800
                // samples, and more than 100000 must sound, so silence cannot pass.
                compared += doubles[c][i] != 0.0;
            }
    }
    EXPECT_GT(compared, 100000u) << "the comparison saw sound";
}

} // namespace
} // namespace bz::test
