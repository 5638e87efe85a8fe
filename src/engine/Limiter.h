#pragma once
// The limiter of one output pair: a gain that follows the summed level of the
// two channels, then make-up gain.
#include <cstdint>

namespace bz::audio {

struct Limiter {
    double drive = 0.1;                     // 10^-1
    double makeUp = 1.0;                    // 10^0
    double attack = 0.50118723362727224;    // 10^-0.3, per sample when the gain falls
    double release = 5.6234132519034910e-5; // 10^-4.25, per sample when it rises
    double gain = 1.0;                      // kept from block to block

    // Limits `frames` frames of one pair in place. Audio thread.
    void run(double* left, double* right, std::int32_t frames);
};

} // namespace bz::audio
