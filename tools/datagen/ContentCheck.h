#pragma once
// Listens to a generated data folder the way a producer would, with
// numbers: for every kit and part, single hits at velocities 90 and 127
// (the direct channel, as the kit's key map resolves it), and for every kit
// a full-kit groove. Each figure has its target; the check lists every miss.
#include <string>
#include <vector>

namespace bz::datagen {

struct HitFigures {
    std::string kit;
    std::string part; // the part's sound, e.g. "Snare"
    int note = 0;
    int velocity = 0;
    double decay20 = 0;    // seconds from the onset until the level stays 20 dB below its peak
    double band05to5 = 0;  // dB: share of 0.5-5 kHz in the first 20 ms
    double band5to10 = 0;  // dB: share of 5-10 kHz in the first 20 ms
    double centroid = 0;   // Hz, over the whole hit
    double partials8 = 0;  // 0..1: share of the tail (from 50 ms) in its 8 strongest partials
    double worstNotch = 0; // dB: deepest 1/3-octave band of the mono sum against L and R
};

struct KitFigures {
    std::string kit;
    double rawCrest = 0;    // dB: peak over RMS of a full-kit groove (direct and room), summed
    double rawRms = 0;      // dBFS of that sum
    double crest = 0;       // dB: the same out of the output pair's limiter at its defaults
    double rms = 0;         // dBFS of that
    double roomDecay20 = 0; // seconds: the snare's "Reverb" channel down 20 dB
};

struct ContentReport {
    std::vector<HitFigures> hits;
    std::vector<KitFigures> kits;
    std::vector<std::string> misses; // targets not met, one line each
};

// Reads `bundle`/data/SetupData.xml and the samples it names.
ContentReport checkContent(const std::string& bundle);

// The report as a table, followed by the misses.
std::string formatReport(const ContentReport& report);

} // namespace bz::datagen
