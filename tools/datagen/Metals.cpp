// Cymbals and hi-hats: plates with dense inharmonic spectra.
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace bz::datagen {

namespace {

// The plate's partials depend only on the plate; the velocity tilts their
// balance toward the highs and shortens the strike.
std::vector<Partial> platePartials(const MetalStyle& s, double v, double sustainScale) {
    // The generator is seeded from the plate's name, and each partial always takes six draws
    // whatever the velocity, so a given style yields the same plate at every velocity and on every
    // call.
    Random plate(Random::hash(s.seedName));
    std::vector<Partial> partials;
    partials.reserve(std::size_t(s.partials));
    // At v=0 the tilt is -0.85 and at v=1 it is -0.30, so a 4000 Hz partial gets 4^-0.85 ≈ 0.31 of
    // a 1000 Hz one when soft and 4^-0.3 ≈ 0.66 when hard.
    double tilt = -0.85 + 0.55 * v; // harder = brighter
    for (int k = 0; k < s.partials; ++k) {
        // The frequencies are drawn uniformly on a log scale, so on average each octave between
        // lowest and highest gets the same number of partials.
        double f = std::exp(plate.uniform(std::log(s.lowest), std::log(s.highest)));
        double amp = std::pow(f / 1000.0, tilt) * plate.uniform(0.3, 1.0);
        // Higher partials die faster: at 8000 Hz the factor (1000/f)^0.35 is about 0.48.
        double decay = s.sustain * sustainScale * std::pow(1000.0 / f, 0.35) * plate.uniform(0.6, 1.3);
        double mod = s.trash * plate.uniform(0.2, 1.0);
        // The fourth value has an upper bound of 0.0051 at v=0 and 0.0011 at v=1.
        partials.push_back({f, amp, decay, 0.0003 + 0.004 * plate.uniform() * (1.2 - v), mod,
                            plate.uniform(4.0, 38.0)});
    }
    return partials;
}

void addStick(Mono& out, const MetalStyle& s, double v, Random& random) {
    Mono hit(out.size(), 0.0f);
    // The stick noise scales as 0.2+0.8v², so at v=0 it is a fifth of its full level.
    addNoise(hit, random, s.stick * (0.2 + 0.8 * v * v), 0.0001, 0.0015);
    Biquad filter = Biquad::bandPass(s.stickFreq * (0.8 + 0.4 * v), 1.0);
    filter.run(hit);
    mixInto(out, hit, 1.0);
}

void addWash(Mono& out, const MetalStyle& s, double v, double decayScale, Random& random) {
    Mono wash(out.size(), 0.0f);
    // Soft hits get a slower wash onset (up to 0.024 s), and the wash decay is scaled by the same
    // sustain factor as the partials.
    addNoise(wash, random, s.wash * (0.3 + 0.7 * v), 0.004 + 0.02 * (1 - v),
             s.washDecay * decayScale);
    Biquad high = Biquad::highPass(2500.0 + 2500.0 * v, 0.6);
    high.run(wash);
    if (s.trash > 0.0) { // trashy plates rattle: modulate the wash
        double w = kTwoPi * 23.0 / kRate;
        // The gain swings between 1 and 1-trash around a 23 Hz wobble, so with trash at 1 the wash
        // is silenced at each trough.
        for (std::size_t i = 0; i < wash.size(); ++i)
            wash[i] *= float(1.0 - s.trash * 0.5 * (1.0 + std::sin(w * i + 1.3 * std::sin(w * 0.31 * i))));
    }
    mixInto(out, wash, 1.0);
}

// Scales the amplitudes so their squares sum to 1, which keeps a plate's loudness independent of
// how many partials it has; the floor avoids dividing by zero when the list is empty or silent.
void normalisePartials(std::vector<Partial>& partials) {
    double sum = 0.0;
    for (const Partial& p : partials) sum += p.amp * p.amp;
    double g = 1.0 / std::sqrt(std::max(sum, 1e-12));
    for (Partial& p : partials) p.amp *= g;
}

} // namespace

Mono metal(const MetalStyle& s, double v, Random& random) {
    // The factor runs from 0.75 at v=0 to 1.10 at v=1.
    double sustainScale = 0.75 + 0.35 * v; // a harder hit rings longer
    // This is the longest decay any partial can draw: the lowest frequency with the largest random
    // factor, 1.3. The buffer is five times that, or six wash decays, and at least 0.3 s.
    double longest = s.sustain * sustainScale * std::pow(1000.0 / s.lowest, 0.35) * 1.3;
    Mono out(framesFor(std::max(longest * 5.0, std::max(s.washDecay * 6.0, 0.3))), 0.0f);
    std::vector<Partial> partials = platePartials(s, v, sustainScale);
    normalisePartials(partials);
    addPartials(out, partials);
    addWash(out, s, v, sustainScale, random);
    addStick(out, s, v, random);
    // The cutoff runs from 0.65 to 1.10 times the style's darkness as velocity rises.
    Biquad dark = Biquad::lowPass(s.darkness * (0.65 + 0.45 * v), 0.6);
    dark.run(out);
    // The high-pass sits at 0.7 times the lowest partial and removes rumble below the plate's
    // range.
    Biquad lowCut = Biquad::highPass(s.lowest * 0.7, 0.7);
    lowCut.run(out);
    return out;
}

Mono rideBell(const MetalStyle& s, double bellFreq, double v, Random& random) {
    Mono out(framesFor(3.2), 0.0f);
    // The bell is a thick, nearly rigid cup: few strong, long partials.
    const double ratios[] = {1.0, 2.31, 2.98, 4.17, 5.43, 6.71};
    std::vector<Partial> bell;
    for (int k = 0; k < 6; ++k)
        bell.push_back({bellFreq * ratios[k], (k == 0 ? 1.0 : 0.6 / k) * (k > 2 ? 0.5 + 0.5 * v : 1.0),
                        1.6 / (1.0 + 0.3 * k), 0.0002});
    addPartials(out, bell);
    // The plate underneath is struck at 0.6 of the velocity with 0.8 sustain and scaled to 0.35
    // after normalising, so the bell's partials dominate.
    std::vector<Partial> plate = platePartials(s, v * 0.6, 0.8);
    normalisePartials(plate);
    for (Partial& p : plate) p.amp *= 0.35;
    addPartials(out, plate);
    addStick(out, s, v, random);
    Biquad dark = Biquad::lowPass(s.darkness, 0.6);
    dark.run(out);
    return out;
}

Mono pedalHat(const MetalStyle& s, double v, Random& random) {
    // Two plates closed by the foot: a short "chick" with a low component.
    Mono out(framesFor(0.35), 0.0f);
    // A copy of the style with a very short sustain and a top capped at 9000 Hz gives the closed
    // chick, without changing the caller's style.
    MetalStyle chick = s;
    chick.sustain = 0.018;
    chick.highest = std::min(s.highest, 9000.0);
    std::vector<Partial> partials = platePartials(chick, v * 0.7, 1.0);
    normalisePartials(partials);
    // Setting one attack for every partial replaces the random, velocity-dependent attacks drawn
    // in platePartials.
    for (Partial& p : partials) p.attack = 0.002;
    addPartials(out, partials);
    Mono air(out.size(), 0.0f);
    addNoise(air, random, 0.35 * (0.4 + 0.6 * v), 0.003, 0.025);
    Biquad band = Biquad::bandPass(1100.0 + 900.0 * v, 1.2);
    band.run(air);
    mixInto(out, air, 1.0);
    Biquad lowCut = Biquad::highPass(300.0, 0.7);
    lowCut.run(out);
    return out;
}

} // namespace bz::datagen
