// Hand percussion: the goblet drum (darbuka) and the frame drums.
#include "Instruments.h"

#include <cmath>

namespace bz::datagen {

namespace {

constexpr double kMembrane[] = {1.0, 1.594, 2.136, 2.296, 2.653, 2.918, 3.156, 3.501};

void addBandNoise(Mono& out, Random& random, double amp, double attack, double decay,
                  Biquad filter, std::size_t start = 0) {
    Mono noise(out.size(), 0.0f);
    addNoise(noise, random, amp, attack, decay, start);
    filter.run(noise);
    mixInto(out, noise, 1.0);
}

// Edge stroke of a tight goblet-drum head: the high head modes, a sharp
// finger click and the ring of the metal body.
void addTek(Mono& out, double ring, double v, Random& random, double level, std::size_t start) {
    const double head[] = {620.0, 980.0, 1430.0, 1990.0, 2710.0};
    for (int k = 0; k < 5; ++k)
        addMode(out, {head[k] * random.uniform(0.98, 1.02), level * (k < 2 ? 0.6 : 0.35) *
                      (k >= 3 ? 0.4 + 0.6 * v : 1.0), 0.05 / (1.0 + 0.3 * k), 0.0, 0.01,
                      random.uniform(0, kTwoPi), 0.0002}, start);
    const double body[] = {1.0, 2.09, 3.37};
    for (int k = 0; k < 3; ++k)
        addMode(out, {ring * body[k], level * 0.18 * (0.5 + 0.5 * v) / (1 + k), 0.16 / (1 + 0.5 * k),
                      0.0, 0.01, 0.0, 0.0005}, start);
    addBandNoise(out, random, level * (0.5 + 0.9 * v * v), 0.0001, 0.0012 + 0.0008 * (1 - v),
                 Biquad::bandPass(3500.0 + 2500.0 * v, 0.9), start);
}

} // namespace

Mono darbukaDoum(double f0, double v, Random& random) {
    Mono out(framesFor(0.9), 0.0f);
    double attack = 0.0006 + 0.002 * (1 - v);
    for (int k = 0; k < 6; ++k)
        addMode(out, {f0 * kMembrane[k], (k == 0 ? 1.0 : 0.5 / k) * (k >= 3 ? 0.3 + 0.7 * v : 1.0),
                      0.28 / (1.0 + 0.8 * k), 0.05 * v, 0.02, 0.3 * k, attack});
    // The goblet's air resonance, below the head.
    addMode(out, {f0 * 0.72, 0.3, 0.12, 0.0, 0.01, 0.0, 0.004});
    // Palm contact, and on a hard stroke the fingers' snap on the head.
    addBandNoise(out, random, 0.25 * (0.3 + 0.7 * v), 0.0005, 0.004,
                 Biquad::lowPass(900.0 + 1500.0 * v, 0.7));
    addBandNoise(out, random, 0.35 * v * v, 0.0002, 0.002, Biquad::bandPass(2600.0, 0.9));
    const double upper[] = {4.2, 5.3, 6.6};
    for (int k = 0; k < 3; ++k)
        addMode(out, {f0 * upper[k], 0.12 * v * v, 0.05, 0.0, 0.01, 0.9 * k, attack});
    return out;
}

Mono darbukaTek(double ring, double v, Random& random) {
    Mono out(framesFor(0.6), 0.0f);
    addTek(out, ring, v, random, 1.0, 0);
    return out;
}

Mono darbukaKa(double ring, double v, Random& random) {
    Mono out(framesFor(0.5), 0.0f);
    addTek(out, ring * 1.01, v * 0.8, random, 0.8, 0);
    Biquad soft = Biquad::lowPass(3500.0 + 3000.0 * v, 0.7); // the weaker hand's finger
    soft.run(out);
    return out;
}

Mono darbukaSlap(double f0, double v, Random& random) {
    Mono out(framesFor(0.45), 0.0f);
    // Cupped hand traps air on the head: a popping, damped stroke.
    for (int k = 0; k < 5; ++k)
        addMode(out, {f0 * 1.8 * kMembrane[k], 0.6 / (1 + k), 0.045 / (1 + 0.5 * k), 0.0, 0.01,
                      0.4 * k, 0.0003});
    addBandNoise(out, random, 1.2 * (0.35 + 0.65 * v), 0.0002, 0.006,
                 Biquad::bandPass(1700.0 + 1500.0 * v, 0.8));
    addBandNoise(out, random, 0.5 * v, 0.0001, 0.0015, Biquad::highPass(4000.0, 0.7));
    return out;
}

Mono darbukaRoll(double ring, double v, Random& random) {
    // A finger roll: eight alternating strokes growing into an accent.
    Mono out(framesFor(0.65), 0.0f);
    double spacing = 0.026;
    for (int k = 0; k < 8; ++k) {
        double level = 0.25 + 0.75 * double(k + 1) / 8.0;
        std::size_t start = framesFor(k * spacing + random.uniform(-0.002, 0.002));
        addTek(out, ring * (k % 2 ? 1.01 : 1.0), v * level, random, level * (k % 2 ? 0.7 : 1.0), start);
    }
    return out;
}

Mono frameDoum(double f0, double decay, double v, Random& random) {
    Mono out(framesFor(decay * 5.0 + 0.05), 0.0f);
    double attack = 0.001 + 0.003 * (1 - v);
    for (int k = 0; k < 7; ++k)
        addMode(out, {f0 * kMembrane[k], (k == 0 ? 1.0 : 0.6 / std::sqrt(double(k))) *
                      (k >= 3 ? 0.3 + 0.7 * v : 1.0), decay / (1.0 + 0.6 * k), 0.04 * v, 0.03,
                      0.5 * k, attack});
    addBandNoise(out, random, 0.2 * (0.3 + 0.7 * v), 0.001, 0.006,
                 Biquad::lowPass(700.0 + 1800.0 * v, 0.7));
    return out;
}

Mono frameTek(double f0, double v, Random& random) {
    Mono out(framesFor(0.4), 0.0f);
    for (int k = 3; k < 8; ++k)
        addMode(out, {f0 * kMembrane[k] * 2.0, 0.5 / (k - 2), 0.035, 0.0, 0.01, 0.3 * k, 0.0003});
    addBandNoise(out, random, 0.9 * (0.3 + 0.7 * v * v), 0.0001, 0.0025,
                 Biquad::bandPass(2200.0 + 2000.0 * v, 0.9));
    return out;
}

Mono jingles(const std::string& seedName, int pairs, double v, Random& random) {
    Mono out(framesFor(0.7), 0.0f);
    // Each pair of zils clashes a few times as the frame moves; harder
    // shakes make more and earlier clashes.
    for (int pair = 0; pair < pairs; ++pair) {
        Random plate(Random::hash(seedName) + std::uint64_t(pair));
        std::vector<Partial> partials;
        for (int k = 0; k < 6; ++k)
            partials.push_back({plate.uniform(3200.0, 14000.0), plate.uniform(0.3, 1.0),
                                plate.uniform(0.05, 0.16), 0.0002});
        int clashes = 1 + int(v * 3.0 + random.uniform());
        for (int c = 0; c < clashes; ++c) {
            std::size_t start = framesFor(random.uniform(0.0, 0.012 + 0.03 * (1 - v)) + c * 0.018);
            double level = (0.3 + 0.7 * v) * random.uniform(0.5, 1.0) / (1 + c);
            std::vector<Partial> hit = partials;
            for (Partial& p : hit) // a hard shake excites the highest modes more
                p.amp *= level * 0.35 * (p.freq > 8000.0 ? 0.25 + 0.75 * v : 1.0);
            addPartials(out, hit, start);
            addBandNoise(out, random, level * 0.35 * v, 0.0001, 0.002, Biquad::highPass(5000.0, 0.7),
                         start);
        }
    }
    Biquad lowCut = Biquad::highPass(1500.0, 0.7);
    lowCut.run(out);
    return out;
}

Mono bendir(double f0, double v, Random& random) {
    Mono out = frameDoum(f0, 0.45, v, random);
    // The snare string under the skin buzzes with the head.
    Mono buzz(out.size(), 0.0f);
    addNoise(buzz, random, 0.35 * (0.4 + 0.6 * v), 0.002, 0.22);
    Biquad band = Biquad::bandPass(1400.0, 0.6);
    band.run(buzz);
    double w = kTwoPi * f0 / kRate;
    for (std::size_t i = 0; i < buzz.size(); ++i)
        buzz[i] *= float(std::max(0.0, std::sin(w * i)));
    mixInto(out, buzz, 1.0);
    return out;
}

Mono zills(double v, Random& random) {
    Mono out(framesFor(2.4), 0.0f);
    // Two finger cymbals struck edge to edge: clear, slowly beating partials.
    const double ratios[] = {1.0, 1.71, 2.62, 3.58, 4.43};
    for (int plate = 0; plate < 2; ++plate) {
        double f = 2740.0 * (plate ? 1.012 : 1.0);
        std::vector<Partial> partials;
        for (int k = 0; k < 5; ++k)
            partials.push_back({f * ratios[k], (k == 0 ? 1.0 : 0.5 / k) * (k > 1 ? 0.4 + 0.6 * v : 1.0),
                                0.55 / (1.0 + 0.5 * k), 0.0002});
        addPartials(out, partials);
    }
    addBandNoise(out, random, 0.3 * v, 0.0001, 0.002, Biquad::highPass(6000.0, 0.7));
    scale(out, 0.5);
    return out;
}

Mono clap(double v, Random& random) {
    Mono out(framesFor(0.4), 0.0f);
    // Hands meet in a few bursts before the main slap.
    int bursts = 3 + int(random.uniform() * 2.0);
    double t = 0.0;
    for (int b = 0; b <= bursts; ++b) {
        bool last = b == bursts;
        double level = (last ? 1.0 : 0.55) * (0.4 + 0.6 * v);
        addBandNoise(out, random, level, 0.0003, last ? 0.02 + 0.02 * v : 0.004,
                     Biquad::bandPass(1100.0 + 500.0 * v + random.uniform(-100, 100), 1.1),
                     framesFor(t));
        t += random.uniform(0.006, 0.011);
    }
    return out;
}

} // namespace bz::datagen
