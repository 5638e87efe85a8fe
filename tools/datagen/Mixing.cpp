/*
 * Derives the processed version of a natural hit. chainFor picks the EQ filters, compressor,
 * clipper and gate settings for a treatment. processed applies the EQ to each channel, then
 * dynamics on both channels together, then the gate if one is set. limitLength separately trims a
 * signal to a maximum duration.
 */
#include "Mixing.h"

#include <algorithm>
#include <cmath>

namespace bz::datagen {

namespace {

// chainFor fills these by position, so its numbers follow field order: threshold, ratio, attack,
// release, drive, gateAfter, gateDecay.
struct Chain {
    std::vector<Biquad> eq;
    double threshold; // dB below the hit's own peak
    double ratio, attack, release;
    double drive;     // soft clipping of what stays above the compressor
    double gateAfter; // seconds before the gate starts closing (0: no gate)
    double gateDecay;
};

Chain chainFor(Treatment t) {
    switch (t) {
    case Treatment::Kick:
        return {{Biquad::highPass(30.0), Biquad::lowShelf(70.0, 4.0),
                 Biquad::peak(380.0, 1.0, -6.0), Biquad::highShelf(4000.0, 5.0)},
                -12.0,
                6.0,
                0.0001,
                0.04,
                8.0,
                0.07,
                0.03};
    case Treatment::Snare:
        return {{Biquad::highPass(100.0), Biquad::peak(220.0, 1.2, 1.5),
                 Biquad::peak(2500.0, 0.8, 3.0), Biquad::highShelf(6000.0, 4.0)},
                -12.0,
                6.0,
                0.0001,
                0.04,
                8.0,
                0.07,
                0.04};
    case Treatment::Tom:
        return {{Biquad::highPass(50.0), Biquad::lowShelf(100.0, 3.0),
                 Biquad::peak(600.0, 1.0, -5.0), Biquad::highShelf(5000.0, 3.0)},
                -12.0,
                6.0,
                0.0001,
                0.05,
                6.0,
                0.3,
                0.15};
    case Treatment::Metal:
        return {{Biquad::highPass(400.0), Biquad::peak(1200.0, 0.8, -3.0),
                 Biquad::highShelf(7000.0, 5.0)},
                -12.0,
                6.0,
                0.0001,
                0.06,
                6.0,
                0.0,
                0.0};
    // Hand, and any value not listed, falls through to the settings returned after the switch.
    case Treatment::Hand:
        break;
    }
    return {{Biquad::highPass(60.0), Biquad::peak(3000.0, 1.0, 3.0), Biquad::lowShelf(150.0, 2.0)},
            -12.0,
            6.0,
            0.0001,
            0.04,
            8.0,
            0.12,
            0.06};
}

// Compressor and soft clipper on both channels with one gain (the image
// stays put), relative to the hit's own peak so every layer is treated
// alike.
void dynamics(Stereo& s, const Chain& chain) {
    // The 1e-9 floor prevents division by zero on a silent input.
    double peak = std::max(peakOf(s), 1e-9);
    // These are one-pole smoothing coefficients: the envelope rises at the attack rate and falls
    // at the release rate.
    double aCoef = std::exp(-1.0 / (chain.attack * kRate));
    double rCoef = std::exp(-1.0 / (chain.release * kRate));
    double level = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double x = std::max(std::fabs(s.left[i]), std::fabs(s.right[i])) / peak;
        level = x > level ? aCoef * level + (1 - aCoef) * x : rCoef * level + (1 - rCoef) * x;
        double over = 20.0 * std::log10(level + 1e-12) - chain.threshold;
        // Example: with threshold -12 and ratio 6, a level at the hit's own peak is 12 dB over, so
        // it is cut by 12×5/6 = 10 dB, a gain of about 0.32.
        double gain = over > 0.0 ? std::pow(10.0, -over * (1.0 - 1.0 / chain.ratio) / 20.0) : 1.0;
        s.left[i] = float(s.left[i] * gain);
        s.right[i] = float(s.right[i] * gain);
    }
    double after = std::max(peakOf(s), 1e-9);
    // Dividing by tanh(drive) and scaling by the post-compression peak maps that peak onto itself.
    // Lower samples are pushed toward it: with drive 8, a sample at half the peak comes out at
    // about 0.999 of it.
    double norm = std::tanh(chain.drive);
    for (Mono* side : {&s.left, &s.right})
        for (float& v : *side)
            v = float(std::tanh(chain.drive * v / after) / norm * after);
}

} // namespace

Stereo processed(const Stereo& natural, Treatment treatment) {
    Stereo out = natural;
    Chain chain = chainFor(treatment);
    for (Mono* side : {&out.left, &out.right}) {
        // Each channel runs its own copy of the filters, so the left channel's filter state does
        // not carry into the right.
        std::vector<Biquad> eq = chain.eq;
        for (Biquad& filter : eq)
            filter.run(*side);
    }
    dynamics(out, chain);
    // The gate runs after dynamics, and only when gateAfter is positive, which skips it for Metal.
    if (chain.gateAfter > 0.0)
        for (Mono* side : {&out.left, &out.right})
            applyDecay(*side, chain.gateDecay, framesFor(chain.gateAfter));
    return out;
}

void limitLength(Stereo& signal, double seconds) {
    // A signal already this short is left untouched. For example, a 2 s limit trims the signal to
    // 2 s and fades its last 0.4 s.
    std::size_t frames = framesFor(seconds);
    if (signal.frames() <= frames)
        return;
    signal.left.resize(frames);
    signal.right.resize(frames);
    fadeOut(signal.left, seconds * 0.2);
    fadeOut(signal.right, seconds * 0.2);
}

} // namespace bz::datagen
