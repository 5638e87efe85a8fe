// Struck membranes: kick, snare and toms.
#include "Instruments.h"

#include <cmath>

namespace bz::datagen {

namespace {

// Ideal circular membrane overtone ratios (Bessel zeros relative to the
// fundamental), the first few of which a drum shows clearly.
constexpr double kMembrane[] = {1.0, 1.594, 2.136, 2.296, 2.653, 2.918, 3.156, 3.501};

Mono bandNoise(std::size_t frames, Random& random, double amp, double attack, double decay,
               Biquad filter, std::size_t start = 0) {
    Mono noise(frames, 0.0f);
    addNoise(noise, random, amp, attack, decay, start);
    filter.run(noise);
    return noise;
}

} // namespace

Mono kick(const KickStyle& s, double v, Random& random) {
    Mono out(framesFor(s.decay * 6.0 + 0.08), 0.0f);
    double attack = 0.0004 + 0.0016 * (1.0 - v);
    double glide = s.glide * (0.35 + 0.65 * v);
    addMode(out, {s.f0, 1.0, s.decay, glide, 0.018, 0.0, attack});
    addMode(out, {s.f0 * kMembrane[1], 0.30, s.decay * 0.30, glide, 0.012, 0.4, attack});
    addMode(out, {s.f0 * kMembrane[2], 0.18, s.decay * 0.16, glide, 0.010, 1.1, attack});
    addMode(out, {s.f0 * kMembrane[4], 0.10 * v, s.decay * 0.10, glide, 0.008, 2.0, attack});
    addMode(out, {s.shell, 0.12, 0.07, 0.0, 0.01, 0.7, 0.002});
    // Beater: a short, bright contact noise plus a low thud.
    double clickLevel = s.click * (0.25 + 0.75 * v * v);
    mixInto(out, bandNoise(out.size(), random, clickLevel, 0.0002, 0.0018 + 0.002 * (1 - v),
                           Biquad::bandPass(s.clickFreq * (0.7 + 0.5 * v), 0.9)),
            1.0);
    addMode(out, {s.f0 * 3.7, 0.25 * v, 0.006, 0.3 * v, 0.004, 0.0, 0.0002});
    Biquad tone = Biquad::lowPass(1500.0 + 9000.0 * v * v, 0.7);
    tone.run(out);
    return out;
}

Mono snare(const SnareStyle& s, double v, Random& random) {
    Mono out(framesFor(std::max(s.decay, s.wireDecay) * 6.0 + 0.05), 0.0f);
    double attack = 0.0003 + 0.0012 * (1.0 - v);
    double glide = 0.06 * v;
    for (int k = 0; k < 8; ++k) {
        double amp = (k == 0 ? 1.0 : 0.55 / std::sqrt(double(k))) * (k >= 4 ? s.ring * v : 1.0);
        addMode(out, {s.f0 * kMembrane[k], amp, s.decay / (1.0 + 0.5 * k), glide, 0.01,
                      0.37 * k, attack});
    }
    // Stick on the head.
    mixInto(out, bandNoise(out.size(), random, 0.6 * (0.3 + 0.7 * v * v), 0.0002, 0.002,
                           Biquad::bandPass(2500.0 + 2500.0 * v, 0.8)),
            1.0);
    // Snare wires: bright rattling noise excited by the bottom head; they
    // sound later and longer than the stick.
    double wireLevel = s.wires * (0.4 + 0.6 * std::pow(v, 0.8));
    Mono wires = bandNoise(out.size(), random, wireLevel, 0.0015, s.wireDecay * (0.7 + 0.5 * v),
                           Biquad::highPass(1800.0, 0.7));
    Biquad wireTone = Biquad::lowPass(s.wireTone * (0.6 + 0.5 * v), 0.7);
    wireTone.run(wires);
    // The wires buzz with the head: modulate them by the fundamental.
    double w = kTwoPi * s.f0 / kRate;
    for (std::size_t i = 0; i < wires.size(); ++i) wires[i] *= float(0.75 + 0.25 * std::sin(w * i));
    mixInto(out, wires, 1.0);
    Biquad tone = Biquad::lowPass(3500.0 + 12000.0 * v, 0.7);
    tone.run(out);
    return out;
}

Mono rimshot(const SnareStyle& s, double v, Random& random) {
    Mono out = snare(s, std::min(1.0, v * 1.1), random);
    scale(out, 0.8);
    // The stick hits head and rim together: a hard crack with a metallic ring.
    addMode(out, {920.0, 0.45 * v + 0.1, 0.05, 0.0, 0.01, 0.0, 0.0002});
    addMode(out, {1870.0, 0.3 * v + 0.05, 0.035, 0.0, 0.01, 0.5, 0.0002});
    addMode(out, {3310.0, 0.2 * v, 0.02, 0.0, 0.01, 1.0, 0.0002});
    mixInto(out, bandNoise(out.size(), random, 0.9 * (0.3 + 0.7 * v), 0.0001, 0.003,
                           Biquad::bandPass(3200.0, 0.7)),
            1.0);
    return out;
}

Mono sideStick(const SnareStyle& s, double v, Random& random) {
    Mono out(framesFor(0.45), 0.0f);
    // Wooden click of the stick across the rim, with a faint head thump.
    const double woods[] = {420.0, 1130.0, 1910.0, 3050.0, 4420.0};
    for (int k = 0; k < 5; ++k)
        addMode(out, {woods[k] * (0.98 + 0.04 * random.uniform()), (k == 1 ? 1.0 : 0.5) *
                      (k >= 3 ? v : 1.0), 0.045 / (1.0 + 0.4 * k), 0.0, 0.01, 0.2 * k, 0.0002});
    addMode(out, {s.f0, 0.35, s.decay * 0.5, 0.0, 0.01, 0.0, 0.001});
    mixInto(out, bandNoise(out.size(), random, 0.5 * (0.3 + 0.7 * v), 0.0001, 0.0025,
                           Biquad::bandPass(2600.0, 1.0)),
            1.0);
    Mono wires = bandNoise(out.size(), random, 0.05 * s.wires, 0.002, 0.08,
                           Biquad::highPass(2500.0, 0.7));
    mixInto(out, wires, 1.0);
    return out;
}

Mono tom(const TomStyle& s, double v, Random& random) {
    Mono out(framesFor(s.decay * 6.0 + 0.05), 0.0f);
    double attack = 0.0004 + 0.0015 * (1.0 - v);
    double glide = s.glide * (0.3 + 0.7 * v);
    for (int k = 0; k < 6; ++k) {
        double amp = k == 0 ? 1.0 : 0.45 / double(k);
        if (k >= 3) amp *= 0.4 + 0.6 * v;
        addMode(out, {s.f0 * kMembrane[k], amp, s.decay / (1.0 + 0.9 * k), glide,
                      0.035 + 0.01 * (1 - v), 0.5 * k, attack});
    }
    mixInto(out, bandNoise(out.size(), random, s.stick * (0.25 + 0.75 * v * v), 0.0002, 0.0022,
                           Biquad::bandPass(1800.0 + 2500.0 * v, 0.9)),
            1.0);
    Biquad tone = Biquad::lowPass(1800.0 + 9000.0 * v * v, 0.7);
    tone.run(out);
    return out;
}

} // namespace bz::datagen
