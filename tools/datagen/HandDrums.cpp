// The synthesised hand percussion: the bendir and the zills.
#include "Instruments.h"

#include <cmath>

namespace bz::datagen {

namespace {

// Mode frequency ratios over the fundamental; frameDoum uses the first seven.
constexpr double kMembrane[] = {1.0, 1.594, 2.136, 2.296, 2.653, 2.918, 3.156, 3.501};

// Filters the burst in its own buffer; the filter arrives by value, so each call starts from fresh
// state.
void addBandNoise(Mono& out, Random& random, double amp, double attack, double decay, Biquad filter,
                  std::size_t start = 0) {
    Mono noise(out.size(), 0.0f);
    addNoise(noise, random, amp, attack, decay, start);
    filter.run(noise);
    mixInto(out, noise, 1.0);
}

} // namespace

Mono frameDoum(double f0, double decay, double v, Random& random) {
    // Five decay time constants plus 50 ms; addMode may stop earlier at -100 dB.
    Mono out(framesFor(decay * 5.0 + 0.05), 0.0f);
    double attack = 0.001 + 0.003 * (1 - v);
    // Upper modes decay faster (time constant divided by 1 + 0.6k) and from the fourth on soften
    // with velocity. Example: k = 4 at v = 0.5 gets 0.6 / 2 × 0.65 = 0.195.
    for (int k = 0; k < 7; ++k)
        addMode(out, {f0 * kMembrane[k],
                      (k == 0 ? 1.0 : 0.6 / std::sqrt(double(k))) * (k >= 3 ? 0.3 + 0.7 * v : 1.0),
                      decay / (1.0 + 0.6 * k), 0.04 * v, 0.03, 0.5 * k, attack});
    addBandNoise(out, random, 0.2 * (0.3 + 0.7 * v), 0.001, 0.006,
                 Biquad::lowPass(700.0 + 1800.0 * v, 0.7));
    return out;
}

Mono bendir(double f0, double v, Random& random) {
    Mono out = frameDoum(f0, 0.45, v, random);
    // The snare string under the skin buzzes with the head.
    Mono buzz(out.size(), 0.0f);
    addNoise(buzz, random, 0.35 * (0.4 + 0.6 * v), 0.002, 0.22);
    Biquad band = Biquad::bandPass(1400.0, 0.6);
    band.run(buzz);
    // The band-passed noise is gated by a half-wave-rectified sine at f0, so the buzz pulses once
    // per cycle of the head.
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
        // The second plate is 1.2% sharp, which gives the slow beating.
        double f = 2740.0 * (plate ? 1.012 : 1.0);
        std::vector<Partial> partials;
        for (int k = 0; k < 5; ++k)
            partials.push_back({f * ratios[k],
                                (k == 0 ? 1.0 : 0.5 / k) * (k > 1 ? 0.4 + 0.6 * v : 1.0),
                                0.55 / (1.0 + 0.5 * k), 0.0002});
        addPartials(out, partials);
    }
    addBandNoise(out, random, 0.3 * v, 0.0001, 0.002, Biquad::highPass(6000.0, 0.7));
    scale(out, 0.5);
    return out;
}

} // namespace bz::datagen
