/*
 * Makes only the wet room signal. The two dry sides are summed to mono and low-passed, then feed
 * six fixed early reflections and an eight-line feedback delay network. On every sample the lines'
 * outputs are read, summed with different sign patterns into left and right, mixed by a Hadamard
 * matrix, damped, and written back with new input. A 60 Hz high-pass and `room.level` finish the
 * signal.
 */
#include "Room.h"

#include <array>
#include <cmath>

namespace bz::datagen {

namespace {

constexpr int kLines = 8;
// Line lengths in samples at size 1. `room.size` scales them, and the fraction is truncated: at
// size 0.5 the first line holds 515 samples.
constexpr std::array<int, kLines> kBaseDelays{1031, 1327, 1523, 1801, 2053, 2311, 2579, 2803};

struct EarlyTap {
    double ms;
    double gainLeft;
    double gainRight;
};

// Fast Walsh-Hadamard transform of 8 values, scaled to stay lossless.
void hadamard(std::array<double, kLines>& v) {
    // Three butterfly stages, with widths 1, 2 and 4, cover 8 values.
    for (int len = 1; len < kLines; len <<= 1)
        for (int i = 0; i < kLines; i += len << 1)
            for (int j = i; j < i + len; ++j) {
                double a = v[j], b = v[j + len];
                v[j] = a + b;
                v[j + len] = a - b;
            }
    // With this scaling the mix keeps the energy it is given, so only `feedback` sets the decay.
    for (double& x : v)
        x *= 0.35355339059327373; // 1 / sqrt(8)
}

} // namespace

Stereo reverberate(const Stereo& dry, const RoomSpec& room) {
    // With rt60 = 1 s and a 20 ms pre-delay, 1.12 s of frames are added after the dry hit.
    std::size_t tail = framesFor(room.rt60 * 1.1 + room.preDelayMs / 1000.0);
    std::size_t frames = dry.frames() + tail;
    Stereo wet{Mono(frames, 0.0f), Mono(frames, 0.0f)};

    // The room microphones hear a duller source than the close ones.
    Mono input(frames, 0.0f);
    // Frames past the dry input stay zero and only let the network ring out.
    for (std::size_t i = 0; i < dry.frames(); ++i)
        input[i] = 0.5f * (dry.left[i] + dry.right[i]);
    Biquad inputTone = Biquad::lowPass(room.damping * 1.5, 0.6);
    inputTone.run(input);

    std::size_t preDelay = framesFor(room.preDelayMs / 1000.0);

    // Early reflections: floor, side walls and ceiling, alternating sides.
    const std::array<EarlyTap, 6> taps{{{3.1, 0.9, 0.5},
                                        {5.3, 0.4, 0.95},
                                        {8.9, 0.85, 0.3},
                                        {12.7, 0.35, 0.8},
                                        {17.3, 0.6, 0.55},
                                        {23.9, 0.5, 0.45}}};
    for (const EarlyTap& tap : taps) {
        // Reflection times grow with the room: a 10 ms pre-delay plus 3.1 ms × size 2 gives 16.2
        // ms.
        std::size_t d = preDelay + framesFor(tap.ms * room.size / 1000.0);
        double g = room.earlyLevel;
        // Stops at the end of the buffer or of the dry input, whichever comes first.
        for (std::size_t i = 0; i + d < frames && i < dry.frames(); ++i) {
            wet.left[i + d] += float(input[i] * g * tap.gainLeft);
            wet.right[i + d] += float(input[i] * g * tap.gainRight);
        }
    }

    // Late reverberation.
    std::array<std::vector<double>, kLines> lines;
    std::array<std::size_t, kLines> positions{};
    std::array<double, kLines> feedback{}, lowpassState{};
    // One-pole coefficient for a cutoff at `damping` Hz. A higher cutoff gives a smaller
    // coefficient and less smoothing.
    double dampCoef = std::exp(-kTwoPi * room.damping / kRate);
    for (int k = 0; k < kLines; ++k) {
        std::size_t length = std::size_t(kBaseDelays[k] * room.size);
        lines[k].assign(length, 0.0);
        // Each trip round a line of L samples loses 3L / (rt60 · rate) decades, so after rt60
        // seconds the sound is 60 dB down. With L = 1031, rt60 = 1 s and a rate of 44100, the gain
        // is about 0.851.
        feedback[k] = std::pow(10.0, -3.0 * double(length) / (room.rt60 * kRate));
    }
    // The sign patterns spread the input over the lines and make the left and right sums differ.
    static constexpr std::array<double, kLines> inputSigns{1, -1, 1, 1, -1, 1, -1, -1};
    static constexpr std::array<double, kLines> leftSigns{1, 1, -1, 1, -1, -1, 1, -1};
    static constexpr std::array<double, kLines> rightSigns{1, -1, 1, 1, 1, -1, -1, 1};
    std::array<double, kLines> outs{};
    for (std::size_t i = 0; i < frames; ++i) {
        // The pre-delay applies only to the input of the late network.
        double x = i >= preDelay ? input[i - preDelay] : 0.0;
        for (int k = 0; k < kLines; ++k)
            outs[k] = lines[k][positions[k]];
        double l = 0.0, r = 0.0;
        for (int k = 0; k < kLines; ++k) {
            l += outs[k] * leftSigns[k];
            r += outs[k] * rightSigns[k];
        }
        // Taps the lines before they are mixed, scaled by 0.35.
        wet.left[i] += float(l * 0.35);
        wet.right[i] += float(r * 0.35);
        hadamard(outs);
        for (int k = 0; k < kLines; ++k) {
            double v = outs[k] * feedback[k];
            lowpassState[k] = v * (1.0 - dampCoef) + lowpassState[k] * dampCoef;
            // Stores the damped feedback plus the input at half level in the slot just read, then
            // advances that line's position.
            lines[k][positions[k]] = lowpassState[k] + x * inputSigns[k] * 0.5;
            if (++positions[k] == lines[k].size())
                positions[k] = 0;
        }
    }
    // The walls take away the lowest rumble too.
    Biquad lowCut = Biquad::highPass(60.0);
    // Each side gets its own filter instance.
    Biquad lowCutR = Biquad::highPass(60.0);
    lowCut.run(wet.left);
    lowCutR.run(wet.right);
    // `room.level` sets the room's level relative to the dry hit.
    scale(wet, room.level);
    return wet;
}

} // namespace bz::datagen
