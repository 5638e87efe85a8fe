#pragma once
// One pattern under construction, for the composer's variations and fills:
// hits keyed by (tick, note), so doubled layers merge into one hit with the
// stronger velocity. Callers place hits on the rhythm's grid.
#include "Composer.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace bz::datagen {

class PatternBuilder {
  public:
    PatternBuilder(const RhythmDef& r, double length, std::uint64_t seed)
        : rhythm(r), lengthBeats(length), random(seed) {}

    void hit(double beat, int note, int velocity, int jitter = 4) {
        if (beat < -1e-9 || beat >= lengthBeats - 1e-9)
            return;
        int v = std::clamp(velocity + (jitter ? random.integer(-jitter, jitter) : 0), 1, 127);
        auto key = std::make_pair(tick(beat), note);
        auto it = hits.find(key);
        if (it == hits.end() || it->second.velocity < v)
            hits[key] = {beat, note, v};
    }

    bool has(double beat, int note) const { return hits.count({tick(beat), note}) != 0; }
    bool anyAt(double beat) const {
        auto it = hits.lower_bound({tick(beat), -1});
        return it != hits.end() && it->first.first == tick(beat);
    }
    void add(const Hit& h) { hits[{tick(h.beat), h.note}] = h; }

    ComposedPattern finish(std::string form, std::string style) const {
        ComposedPattern p{lengthBeats, {}, std::move(form), std::move(style)};
        for (const auto& [key, h] : hits)
            p.hits.push_back(h);
        std::stable_sort(p.hits.begin(), p.hits.end(),
                         [](const Hit& a, const Hit& b) { return a.beat < b.beat; });
        return p;
    }

    const RhythmDef& rhythm;
    double lengthBeats;
    Random random;

  private:
    static long tick(double beat) { return long(std::lround(beat * 960.0)); }
    std::map<std::pair<long, int>, Hit> hits;
};

// Velocity of a time-keeping hit: group starts lead, then the other units
// of the meter, then eighths, then sixteenths.
inline int pulseVelocity(const RhythmDef& r, double beat) {
    static const int byLevel[4] = {96, 80, 64, 48};
    return byLevel[r.metricLevel(beat)];
}

// Velocity of a stroke of the form: doums strongest, group starts and the
// cycle's first beat accented.
inline int strokeVelocity(const RhythmDef& r, const Stroke& s) {
    int v = s.kind == 'D' ? 108 : (s.kind == 'S' || s.kind == 'X') ? 112 : s.kind == 'T' ? 96 : 48;
    if (s.kind != 'K' && r.isGroupStart(s.beat))
        v += 8;
    if (s.beat < 1e-9)
        v += 5;
    return v;
}

} // namespace bz::datagen
