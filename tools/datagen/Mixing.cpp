#include "Mixing.h"

#include <algorithm>
#include <cmath>

namespace bz::datagen {

namespace {

struct Chain {
    std::vector<Biquad> eq;
    double threshold, ratio, attack, release, makeUp, drive;
    double gateAfter; // seconds before the gate starts closing (0: no gate)
    double gateDecay;
};

Chain chainFor(Treatment t) {
    switch (t) {
    case Treatment::Kick:
        return {{Biquad::highPass(30.0), Biquad::lowShelf(70.0, 4.0), Biquad::peak(380.0, 1.0, -6.0),
                 Biquad::highShelf(4000.0, 5.0)},
                -20.0, 4.0, 0.004, 0.08, 6.0, 2.0, 0.18, 0.09};
    case Treatment::Snare:
        return {{Biquad::highPass(80.0), Biquad::peak(220.0, 1.2, 3.0), Biquad::peak(900.0, 1.0, -3.0),
                 Biquad::highShelf(6000.0, 4.0)},
                -22.0, 5.0, 0.002, 0.06, 7.0, 1.8, 0.22, 0.12};
    case Treatment::Tom:
        return {{Biquad::highPass(50.0), Biquad::lowShelf(100.0, 3.0), Biquad::peak(600.0, 1.0, -5.0),
                 Biquad::highShelf(5000.0, 3.0)},
                -20.0, 4.0, 0.004, 0.09, 6.0, 1.5, 0.3, 0.16};
    case Treatment::Metal:
        return {{Biquad::highPass(380.0), Biquad::peak(1200.0, 0.8, -2.0), Biquad::highShelf(8000.0, 3.0)},
                -18.0, 2.5, 0.01, 0.15, 3.0, 1.2, 0.0, 0.0};
    case Treatment::Hand:
        break;
    }
    return {{Biquad::highPass(60.0), Biquad::peak(3000.0, 1.0, 3.0), Biquad::lowShelf(150.0, 2.0)},
            -20.0, 3.0, 0.003, 0.08, 5.0, 1.5, 0.25, 0.12};
}

void runChain(Mono& signal, Chain chain) {
    for (Biquad& filter : chain.eq) filter.run(signal);
    compress(signal, chain.threshold, chain.ratio, chain.attack, chain.release, chain.makeUp);
    saturate(signal, chain.drive);
    if (chain.gateAfter > 0.0) applyDecay(signal, chain.gateDecay, framesFor(chain.gateAfter));
}

} // namespace

Stereo processed(const Stereo& natural, Treatment treatment) {
    Stereo out = natural;
    runChain(out.left, chainFor(treatment));
    runChain(out.right, chainFor(treatment));
    return out;
}

void limitLength(Stereo& signal, double seconds) {
    std::size_t frames = framesFor(seconds);
    if (signal.frames() <= frames) return;
    signal.left.resize(frames);
    signal.right.resize(frames);
    fadeOut(signal.left, seconds * 0.2);
    fadeOut(signal.right, seconds * 0.2);
}

} // namespace bz::datagen
