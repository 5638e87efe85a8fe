#pragma once
// The acoustic models of the drums. Each function returns the dry sound of
// one hit at velocity `v` (0..1], mono, before placement and level. Harder
// hits are brighter, noisier, glide further in pitch and start faster.
#include "Dsp.h"

#include <string>

namespace bz::datagen {

struct KickStyle {
    double f0;         // fundamental of the batter head, Hz
    double decay;      // seconds
    double glide;      // pitch drop of a full-force hit (fraction of f0)
    double clickFreq;  // centre of the beater's click
    double click;      // click level (felt beaters click less)
    double shell;      // shell resonance, Hz
};

struct SnareStyle {
    double f0;
    double decay;
    double wires;      // wire level
    double wireDecay;
    double wireTone;   // upper edge of the wire noise, Hz
    double ring;       // level of the high head overtones
};

struct TomStyle {
    double f0;
    double decay;
    double glide;      // loose heads drop further in pitch
    double stick;      // stick attack level
};

// A cymbal or hi-hat is a set of inharmonic partials fixed by its seed (the
// same plate at every velocity) plus a noisy wash.
struct MetalStyle {
    std::string seedName;
    int partials;
    double lowest;     // Hz
    double highest;    // Hz
    double sustain;    // decay time of a 1 kHz partial, seconds
    double wash;       // noise wash level
    double washDecay;
    double trash;      // amplitude modulation depth of the partials (0..1)
    double darkness;   // low-pass corner of the whole plate, Hz
    double stick;      // stick attack level
    double stickFreq;
};

Mono kick(const KickStyle& style, double v, Random& random);
Mono snare(const SnareStyle& style, double v, Random& random);
Mono rimshot(const SnareStyle& style, double v, Random& random);
Mono sideStick(const SnareStyle& style, double v, Random& random);
Mono tom(const TomStyle& style, double v, Random& random);

Mono metal(const MetalStyle& style, double v, Random& random);
Mono rideBell(const MetalStyle& style, double bellFreq, double v, Random& random);
Mono pedalHat(const MetalStyle& style, double v, Random& random);

// Goblet drum strokes.
Mono darbukaDoum(double f0, double v, Random& random);
Mono darbukaTek(double ring, double v, Random& random);
Mono darbukaKa(double ring, double v, Random& random);
Mono darbukaSlap(double f0, double v, Random& random);
Mono darbukaRoll(double ring, double v, Random& random);

// Frame drums and hand sounds.
Mono frameDoum(double f0, double decay, double v, Random& random);
Mono frameTek(double f0, double v, Random& random);
Mono jingles(const std::string& seedName, int pairs, double v, Random& random);
Mono bendir(double f0, double v, Random& random);
Mono zills(double v, Random& random);
Mono clap(double v, Random& random);

} // namespace bz::datagen
