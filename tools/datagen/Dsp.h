#pragma once
// Signal-processing building blocks of the sample synthesis: buffers,
// filters, damped modes, noise bursts, dynamics and placement.
#include "Random.h"

#include <cstddef>
#include <vector>

namespace bz::datagen {

constexpr double kRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;

using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;
    std::size_t frames() const { return left.size(); }
};

inline std::size_t framesFor(double seconds) {
    return std::size_t(seconds * kRate);
}

// Second-order section (bilinear-transform designs), direct form I.
class Biquad {
  public:
    static Biquad lowPass(double freq, double q = 0.7071);
    static Biquad highPass(double freq, double q = 0.7071);
    static Biquad bandPass(double freq, double q);
    static Biquad peak(double freq, double q, double gainDb);
    static Biquad lowShelf(double freq, double gainDb);
    static Biquad highShelf(double freq, double gainDb);

    float process(float x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return float(y);
    }
    void run(Mono& signal) {
        for (float& s : signal)
            s = process(s);
    }

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A vibrating mode: a sine whose frequency glides from f0 * (1 + glide) down
// to f0 with time constant glideTime, decaying with time constant decay.
struct Mode {
    double freq;
    double amp;
    double decay;
    double glide = 0.0;
    double glideTime = 0.02;
    double phase = 0.0;
    double attack = 0.0005; // rise time of the mode's envelope
};

// Adds the mode into `out` starting at frame `start`, for as long as it stays
// above -100 dB or the buffer lasts.
void addMode(Mono& out, const Mode& mode, std::size_t start = 0);

// Adds many fixed-frequency decaying partials cheaply (rotating phasors).
// Each partial may have a slow amplitude modulation (depth, rate) for
// trashy, beating cymbals.
struct Partial {
    double freq;
    double amp;
    double decay;
    double attack = 0.0002;
    double modDepth = 0.0;
    double modRate = 0.0;
};
void addPartials(Mono& out, const std::vector<Partial>& partials, std::size_t start = 0);

// Adds white noise shaped by an attack/decay envelope (linear rise over
// `attack` seconds, exponential fall with time constant `decay`).
void addNoise(Mono& out, Random& random, double amp, double attack, double decay,
              std::size_t start = 0);

// Exponential envelope helpers.
void applyDecay(Mono& signal, double decay, std::size_t start = 0);
void fadeOut(Mono& signal, double seconds);

// Soft clipping with unity small-signal gain.
void saturate(Mono& signal, double drive);

// Feed-forward compressor on a mono signal (peak detector, dB domain).
void compress(Mono& signal, double thresholdDb, double ratio, double attack, double release,
              double makeUpDb);

double peakOf(const Mono& signal);
double peakOf(const Stereo& signal);
void scale(Mono& signal, double gain);
void scale(Stereo& signal, double gain);
void mixInto(Mono& out, const Mono& in, double gain, std::size_t offset = 0);

// Cuts the tail where the signal stays below `floorDb` (relative to full
// scale) and fades the last few milliseconds so the cut is silent.
void trimTail(Stereo& signal, double floorDb, double minSeconds);

// Places a mono source in the stereo field: constant-power pan (-1 player's
// left .. +1 right). No inter-channel delay: the mono sum stays free of
// comb-filter notches.
Stereo place(const Mono& source, double pan);

} // namespace bz::datagen
