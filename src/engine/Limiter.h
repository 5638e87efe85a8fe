#pragma once
// The limiter of one output pair: a gain that follows the summed level of the
// two channels, then make-up gain, then a ceiling stage that holds every
// sample at or below full scale (0 dBFS) without look-ahead: its gain falls
// at once to what the loudest channel needs and recovers smoothly.
#include <cstdint>

namespace bz::audio {

struct Limiter {
    // Time constants, the same at every rate. At 44.1 kHz they give the
    // per-sample coefficients 10^-0.3 (attack) and 10^-4.25 (release).
    static constexpr double kAttackSeconds = 3.260235677691494e-5;
    static constexpr double kReleaseSeconds = 0.4032266234856911;
    static constexpr double kCeilingReleaseSeconds = 0.05;
    static constexpr double kCeiling = 1.0;

    double drive = 0.1;                            // 10^-1
    double makeUp = 1.0;                           // 10^0
    double attack = 0.50118723362727224;           // per sample when the gain falls
    double release = 5.6234132519034910e-5;        // per sample when it rises
    double ceilingRelease = 4.5341191696406764e-4; // per sample, recovery of the ceiling stage
    double gain = 1.0;                             // kept from block to block
    double ceilingGain = 1.0;                      // kept from block to block

    Limiter() { setSampleRate(44100.0); }

    // Per-sample coefficients for `rate`. Audio thread, between blocks.
    void setSampleRate(double rate);
    // Limits `frames` frames of one pair in place. Audio thread.
    void run(double* left, double* right, std::int32_t frames);
    // What `run` does to the gains over `frames` frames of silence, in
    // closed form (the silent pair itself stays silent). Audio thread.
    void advanceSilent(std::int32_t frames);
    // Whether both gains are at rest (1.0): silence then changes nothing.
    bool settled() const { return gain == 1.0 && ceilingGain == 1.0; }
};

} // namespace bz::audio
