#include "Composer.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace bz::datagen {

namespace {

struct Stroke {
    double beat;
    char kind; // D T K S
    double step;
};

// One pattern under construction: hits keyed by (tick, note) so doubled
// layers merge into one hit with the stronger velocity.
class Builder {
public:
    Builder(const RhythmDef& r, double length, std::uint64_t seed) : rhythm(r), lengthBeats(length), random(seed) {}

    void hit(double beat, int note, int velocity, int jitter = 5) {
        if (beat < -1e-9 || beat >= lengthBeats - 1e-9) return;
        int v = std::clamp(velocity + (jitter ? random.integer(-jitter, jitter) : 0), 1, 127);
        auto key = std::make_pair(long(std::lround(beat * 960.0)), note);
        auto it = hits.find(key);
        if (it == hits.end() || it->second.velocity < v) hits[key] = {beat, note, v};
    }

    bool has(double beat, int note) const {
        return hits.count({long(std::lround(beat * 960.0)), note}) != 0;
    }

    ComposedPattern finish() const {
        ComposedPattern p{lengthBeats, {}};
        for (const auto& [key, h] : hits) p.hits.push_back(h);
        std::stable_sort(p.hits.begin(), p.hits.end(), [](const Hit& a, const Hit& b) { return a.beat < b.beat; });
        return p;
    }

    const RhythmDef& rhythm;
    double lengthBeats;
    Random random;

private:
    std::map<std::pair<long, int>, Hit> hits;
};

std::vector<Stroke> cycleStrokes(const RhythmDef& r, bool withRests = false) {
    std::vector<Stroke> out;
    double beat = 0.0;
    for (const Segment& seg : r.skeleton)
        for (char c : seg.strokes) {
            if (c != '-' || withRests) out.push_back({beat, c, seg.step});
            beat += seg.step;
        }
    return out;
}

// Starts of the bar's beat groups (in quarter notes), for every bar of the span.
std::vector<double> pulses(const RhythmDef& r, double span) {
    std::vector<double> out;
    for (double bar = 0.0; bar < span - 1e-9; bar += r.barBeats()) {
        double beat = bar;
        for (int g : r.grouping) {
            out.push_back(beat);
            beat += g * 4.0 / r.denominator;
        }
    }
    return out;
}

bool isPulse(const RhythmDef& r, double beat) {
    double inBar = std::fmod(beat, r.barBeats());
    double at = 0.0;
    for (int g : r.grouping) {
        if (std::fabs(inBar - at) < 1e-6) return true;
        at += g * 4.0 / r.denominator;
    }
    return false;
}

// Accent of a skeleton stroke: doums strongest, the cycle's first beat most.
int strokeVelocity(const RhythmDef& r, const Stroke& s) {
    int v = s.kind == 'D' ? 108 : s.kind == 'S' ? 114 : s.kind == 'T' ? 96 : 50;
    if (isPulse(r, s.beat)) v += 8;
    if (s.beat < 1e-9) v += 5;
    return v;
}

// Time-keeping subdivision: eighths, or quarters at very fast tempos.
double timeStep(const RhythmDef& r) { return r.tempo() > 180 ? 1.0 : 0.5; }
// Fine subdivision for fills and ghost notes.
double fineStep(const RhythmDef& r) { return r.tempo() > 180 ? 0.5 : 0.25; }

void addHats(Builder& b, double step, int note = note::HatClosed, bool openBeforeDoum = false) {
    const RhythmDef& r = b.rhythm;
    std::vector<Stroke> strokes = cycleStrokes(r);
    for (double t = 0.0; t < b.lengthBeats - 1e-9; t += step) {
        int v = isPulse(r, t) ? 92 : (std::fmod(t, 1.0) < 1e-9 ? 74 : 56);
        int n = note;
        if (openBeforeDoum) {
            double next = t + step;
            for (const Stroke& s : strokes)
                if (s.kind == 'D' && std::fabs(s.beat - next) < 1e-9 && !isPulse(r, t) && s.beat > 1e-9) n = note::HatOpen;
        }
        b.hit(t, n, v, 6);
    }
}

void addRide(Builder& b, double step, bool bellOnPulses) {
    for (double t = 0.0; t < b.lengthBeats - 1e-9; t += step) {
        bool pulse = isPulse(b.rhythm, t);
        if (bellOnPulses && pulse) b.hit(t, note::RideBell, 96);
        else b.hit(t, note::Ride, pulse ? 90 : 66, 6);
    }
}

void addPedal(Builder& b) {
    for (double t : pulses(b.rhythm, b.lengthBeats)) b.hit(t, note::HatPedal, 70, 6);
}

struct KitVoicing {
    int doum = note::Kick;
    int tek = note::Snare;
    int slap = note::Rimshot;
    int ka = note::Snare; // 0: no ka on the kit
    int kaVelocity = 40;
};

void addKit(Builder& b, const KitVoicing& kv, double scale = 1.0) {
    for (const Stroke& s : cycleStrokes(b.rhythm)) {
        int v = int(strokeVelocity(b.rhythm, s) * scale);
        int n = s.kind == 'D' ? kv.doum : s.kind == 'T' ? kv.tek : s.kind == 'S' ? kv.slap : kv.ka;
        if (n) b.hit(s.beat, n, s.kind == 'K' ? kv.kaVelocity : v); // 0: the stroke is left out
    }
}

// Steps of the cycle on the ghost-note grid that the skeleton leaves empty.
std::vector<double> restSteps(const Builder& b, double grid) {
    std::vector<double> out;
    std::vector<Stroke> strokes = cycleStrokes(b.rhythm);
    for (double t = 0.0; t < b.lengthBeats - 1e-9; t += grid) {
        bool taken = false;
        for (const Stroke& s : strokes)
            if (std::fabs(s.beat - t) < 1e-6) taken = true;
        if (!taken) out.push_back(t);
    }
    return out;
}

void addGhosts(Builder& b, int note, double density, int velocity = 36) {
    for (double t : restSteps(b, fineStep(b.rhythm)))
        if (b.random.uniform() < density) b.hit(t, note, velocity, 8);
}

void addDarbuka(Builder& b, double fillDensity, bool rolls, double scale = 1.0) {
    const RhythmDef& r = b.rhythm;
    std::vector<Stroke> strokes = cycleStrokes(r);
    for (const Stroke& s : strokes) {
        int v = int(strokeVelocity(r, s) * scale);
        int n = s.kind == 'D' ? note::Doum : s.kind == 'T' ? note::Tek : s.kind == 'S' ? note::Slap : note::Ka;
        b.hit(s.beat, n, s.kind == 'K' ? 62 : v);
    }
    double grid = fineStep(r);
    std::vector<double> rests = restSteps(b, grid);
    for (double t : rests) {
        if (rolls) { // a roll leads into a doum two steps ahead
            for (const Stroke& s : strokes)
                if (s.kind == 'D' && std::fabs(s.beat - (t + 2 * grid)) < 1e-6 && b.random.uniform() < 0.6) {
                    b.hit(t, note::Roll, 78);
                }
        }
        if (b.random.uniform() < fillDensity) b.hit(t, (int(std::lround(t / grid)) % 2) ? note::Ka : note::Tek, 48, 10);
    }
}

void addFrame(Builder& b, bool riqTek) {
    for (const Stroke& s : cycleStrokes(b.rhythm)) {
        int v = strokeVelocity(b.rhythm, s);
        if (s.kind == 'D') b.hit(s.beat, note::DefDoum, v);
        else if (s.kind == 'T' || s.kind == 'S') b.hit(s.beat, riqTek ? note::RiqTek : note::DefTek, v - 6);
    }
}

void addRiq(Builder& b, double step) {
    for (double t = 0.0; t < b.lengthBeats - 1e-9; t += step)
        b.hit(t, note::Riq, isPulse(b.rhythm, t) ? 96 : (std::fmod(t, 0.5) < 1e-9 ? 66 : 44), 8);
}

void addClaps(Builder& b) {
    for (const Stroke& s : cycleStrokes(b.rhythm))
        if (s.kind == 'T' || s.kind == 'S') b.hit(s.beat, note::Clap, strokeVelocity(b.rhythm, s) - 4);
}

void addTomDoums(Builder& b, int tomNote, int highTek = 0) {
    for (const Stroke& s : cycleStrokes(b.rhythm)) {
        if (s.kind == 'D') b.hit(s.beat, tomNote, strokeVelocity(b.rhythm, s) - 6);
        if (highTek && s.kind == 'T') b.hit(s.beat, highTek, strokeVelocity(b.rhythm, s) - 10);
    }
}

// A kick pickup on the rest just before some doums.
void addKickPickups(Builder& b) {
    double grid = fineStep(b.rhythm);
    for (const Stroke& s : cycleStrokes(b.rhythm))
        if (s.kind == 'D' && s.beat >= grid && !b.has(s.beat - grid, note::Kick) && b.random.uniform() < 0.5)
            b.hit(s.beat - grid, note::Kick, 70);
}

using Recipe = std::function<void(Builder&)>;

const std::vector<Recipe>& variationRecipes() {
    static const std::vector<Recipe> recipes{
        // 1-6: sparse.
        [](Builder& b) { addKit(b, {note::Kick, note::SideStick, note::SideStick, 0}); },
        [](Builder& b) { addKit(b, {note::Kick, note::Snare, note::Snare, 0}); },
        [](Builder& b) { addDarbuka(b, 0.0, false); },
        [](Builder& b) { addKit(b, {note::Kick, 0, 0, 0}); addDarbuka(b, 0.0, false, 0.9); },
        [](Builder& b) { addKit(b, {note::Kick, note::SideStick, note::SideStick, 0}); addPedal(b); },
        [](Builder& b) { addFrame(b, false); addKit(b, {note::Kick, 0, 0, 0}, 0.8); },
        // 7-12: hi-hat and ride time keeping.
        [](Builder& b) { addKit(b, {}); addHats(b, timeStep(b.rhythm)); },
        [](Builder& b) { addKit(b, {}); addHats(b, fineStep(b.rhythm)); },
        [](Builder& b) { addKit(b, {}); addRide(b, timeStep(b.rhythm), true); },
        [](Builder& b) { addKit(b, {}); addHats(b, timeStep(b.rhythm), note::HatClosed, true); },
        [](Builder& b) { addKit(b, {note::Kick, note::SideStick, note::SideStick, note::Snare, 34});
                         addRide(b, 1.0, false); addPedal(b); },
        [](Builder& b) { addKit(b, {}); addHats(b, timeStep(b.rhythm)); addGhosts(b, note::Snare, 0.35); },
        // 13-18: full grooves; 15 is the rhythm's signature groove.
        [](Builder& b) { addKit(b, {}); addHats(b, timeStep(b.rhythm)); addDarbuka(b, 0.0, false, 0.85); },
        [](Builder& b) { addKit(b, {}); addHats(b, timeStep(b.rhythm)); addRiq(b, timeStep(b.rhythm));
                         addGhosts(b, note::Snare, 0.25); },
        [](Builder& b) { addKit(b, {}); addHats(b, timeStep(b.rhythm)); addDarbuka(b, 0.3, false, 0.9);
                         addGhosts(b, note::Snare, 0.15, 32); },
        [](Builder& b) { addKit(b, {note::Kick, note::Rimshot, note::Rimshot, note::Snare, 38});
                         addRide(b, timeStep(b.rhythm), true); addDarbuka(b, 0.2, false, 0.85); },
        [](Builder& b) { addKit(b, {}); addTomDoums(b, note::FloorLow); addHats(b, timeStep(b.rhythm));
                         addClaps(b); },
        [](Builder& b) { addKit(b, {}); addKickPickups(b); addHats(b, fineStep(b.rhythm), note::HatClosed, true);
                         addClaps(b); addGhosts(b, note::Snare, 0.3); },
        // 19-24: busy, percussion-led.
        [](Builder& b) { addDarbuka(b, 0.6, true); addKit(b, {note::Kick, 0, 0, 0}, 0.8); addPedal(b); },
        [](Builder& b) { addDarbuka(b, 0.4, false); addRiq(b, fineStep(b.rhythm)); addFrame(b, false);
                         addKit(b, {note::Kick, 0, 0, 0}, 0.75); },
        [](Builder& b) { addFrame(b, true); addRiq(b, timeStep(b.rhythm)); addClaps(b);
                         addKit(b, {note::Kick, 0, 0, 0}, 0.8); },
        [](Builder& b) { addDarbuka(b, 0.5, true); addTomDoums(b, note::FloorHigh, note::TomHigh);
                         addHats(b, timeStep(b.rhythm)); },
        [](Builder& b) { addKit(b, {}); addDarbuka(b, 0.5, false, 0.9); addFrame(b, false);
                         addRiq(b, timeStep(b.rhythm)); addHats(b, timeStep(b.rhythm)); },
        [](Builder& b) { addKit(b, {}); addKickPickups(b); addDarbuka(b, 0.8, true); addRiq(b, fineStep(b.rhythm));
                         addHats(b, fineStep(b.rhythm)); addClaps(b); addGhosts(b, note::Snare, 0.3); },
    };
    return recipes;
}

// ---- Fills ----------------------------------------------------------------

struct FillContext {
    double bar;
    double start; // where the fill figure begins
    double grid;  // 16ths (8ths at very fast tempos)
    double fine;  // roll subdivision
};

// The groove that plays before the fill figure: the skeleton's last bar.
void addLeadIn(Builder& b, const FillContext& f) {
    const RhythmDef& r = b.rhythm;
    double offset = r.cycleBeats() - f.bar;
    for (const Stroke& s : cycleStrokes(r)) {
        double t = s.beat - offset;
        if (t < -1e-9 || t >= f.start - 1e-9) continue;
        int v = strokeVelocity(r, s);
        if (s.kind == 'D') b.hit(t, note::Kick, v);
        else if (s.kind == 'T' || s.kind == 'S') b.hit(t, note::Snare, v - 4);
    }
    for (double t = 0.0; t < f.start - 1e-9; t += timeStep(r)) b.hit(t, note::HatClosed, isPulse(r, t) ? 88 : 60);
}

int crescendo(const FillContext& f, double t, int from, int to) {
    double x = (t - f.start) / std::max(f.bar - f.start, 1e-9);
    return int(from + (to - from) * std::clamp(x, 0.0, 1.0));
}

void run(Builder& b, const FillContext& f, double step, const std::vector<int>& notes, int from, int to) {
    int i = 0;
    double span = f.bar - f.start;
    int count = std::max(1, int(std::lround(span / step)));
    for (double t = f.start; t < f.bar - 1e-9; t += step, ++i) {
        std::size_t k = std::min(notes.size() - 1, std::size_t(i) * notes.size() / std::size_t(count));
        b.hit(t, notes[k], crescendo(f, t, from, to));
    }
}

using FillRecipe = std::function<void(Builder&, const FillContext&)>;

const std::vector<FillRecipe>& fillRecipes() {
    static const std::vector<FillRecipe> recipes{
        // 25-30: light breaks.
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Kick, 110); b.hit(f.start, note::Doum, 100);
                          b.hit(f.bar - 2 * f.grid, note::Snare, 96); b.hit(f.bar - f.grid, note::Snare, 104); },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Kick, 116); b.hit(f.start, note::Crash, 104);
                          b.hit(f.bar - f.grid, note::Snare, 100); },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Doum, 112); b.hit(f.bar - 2 * f.grid, note::Tek, 98);
                          b.hit(f.bar - f.grid, note::Tek, 108); },
        [](Builder& b, const FillContext& f) { run(b, f, f.grid, {note::Snare}, 34, 92); },
        [](Builder& b, const FillContext& f) { for (double t = f.start; t < f.bar - 1e-9; t += 2 * f.grid) {
                              b.hit(t, note::Snare, crescendo(f, t, 80, 112)); b.hit(t, note::Kick, 96); } },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::HatOpen, 100); b.hit(f.start, note::Kick, 104);
                          b.hit(f.bar - 2 * f.grid, note::Snare, 100); b.hit(f.bar - f.grid, note::Snare, 110); },
        // 31-36: medium.
        [](Builder& b, const FillContext& f) { run(b, f, f.grid, {note::Tek}, 60, 110); b.hit(f.bar - 2 * f.grid, note::Roll, 112); },
        [](Builder& b, const FillContext& f) { int i = 0; for (double t = f.start; t < f.bar - f.grid - 1e-9; t += f.grid, ++i)
                              b.hit(t, i % 2 ? note::Ka : note::Tek, crescendo(f, t, 54, 104));
                          b.hit(f.bar - f.grid, note::Slap, 118); },
        [](Builder& b, const FillContext& f) { int i = 0; for (double t = f.start; t < f.bar - 1e-9; t += 2 * f.grid, ++i) {
                              b.hit(t, i % 2 ? note::DefTek : note::DefDoum, crescendo(f, t, 76, 112)); b.hit(t, note::Riq, 90); } },
        [](Builder& b, const FillContext& f) { run(b, f, f.grid, {note::Snare}, 58, 118); },
        [](Builder& b, const FillContext& f) { run(b, f, f.grid, {note::TomHigh, note::TomLowMid, note::TomLow, note::FloorLow}, 86, 116); },
        [](Builder& b, const FillContext& f) { int i = 0; for (double t = f.start; t < f.bar - 1e-9; t += f.grid, ++i)
                              b.hit(t, (i / 2) % 2 ? note::TomLow : note::Snare, crescendo(f, t, 80, 114)); },
        // 37-48: heavy.
        [](Builder& b, const FillContext& f) { run(b, f, f.grid, {note::TomHigh, note::TomHighMid, note::TomLowMid, note::TomLow,
                                                          note::FloorHigh, note::FloorLow}, 90, 124); },
        [](Builder& b, const FillContext& f) { run(b, f, f.fine, {note::Snare}, 40, 124); },
        [](Builder& b, const FillContext& f) { int i = 0; for (double t = f.start; t < f.bar - f.grid - 1e-9; t += f.fine, ++i)
                              b.hit(t, i % 2 ? note::Ka : note::Tek, crescendo(f, t, 50, 112));
                          b.hit(f.bar - 2 * f.grid, note::Roll, 116); b.hit(f.bar - f.grid, note::Slap, 124); },
        [](Builder& b, const FillContext& f) { for (double t = f.start; t < f.bar - 1e-9; t += (t < (f.start + f.bar) / 2 ? 2 : 1) * f.grid) {
                              b.hit(t, note::Snare, crescendo(f, t, 90, 122)); b.hit(t, note::Kick, 104); } },
        [](Builder& b, const FillContext& f) { int i = 0; const int toms[] = {note::TomHigh, note::TomLow, note::FloorLow};
                          for (double t = f.start; t < f.bar - 1e-9; t += 2 * f.grid, ++i) {
                              b.hit(t, toms[std::min(2, i * 3 / std::max(1, int((f.bar - f.start) / (2 * f.grid))))], crescendo(f, t, 96, 124));
                              b.hit(t, note::Kick, 108); } },
        [](Builder& b, const FillContext& f) { for (double t = f.start; t < f.bar - 1e-9; t += 2 * f.grid) {
                              b.hit(t, note::Clap, crescendo(f, t, 90, 120)); b.hit(t, note::Slap, crescendo(f, t, 86, 120)); }
                          b.hit(f.bar - f.grid, note::Tek, 116); },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Crash, 116); b.hit(f.start, note::Kick, 118);
                          run(b, {f.bar, f.start + f.grid, f.grid, f.fine}, f.grid,
                              {note::TomHighMid, note::TomLow, note::FloorHigh, note::FloorLow}, 92, 122); },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Crash, 120); b.hit(f.start, note::China, 110);
                          b.hit(f.start, note::Kick, 122); b.hit(f.bar - 2 * f.grid, note::Snare, 112);
                          b.hit(f.bar - f.grid, note::Snare, 124); b.hit(f.bar - f.grid, note::Kick, 110); },
        [](Builder& b, const FillContext& f) { double mid = f.start + (f.bar - f.start) / 2;
                          for (double t = f.start; t < mid - 1e-9; t += f.fine) b.hit(t, note::Snare, crescendo(f, t, 50, 110));
                          run(b, {f.bar, mid, f.grid, f.fine}, f.grid, {note::TomHigh, note::TomLow, note::FloorLow}, 104, 124); },
        [](Builder& b, const FillContext& f) { int i = 0; for (double t = f.start; t < f.bar - 1e-9; t += f.fine, ++i)
                              b.hit(t, i % 2 ? note::Ka : note::Tek, crescendo(f, t, 56, 116));
                          run(b, f, f.grid, {note::Riq}, 70, 110); b.hit(f.start, note::DefDoum, 116);
                          b.hit(f.bar - 2 * f.grid, note::Roll, 120); },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Crash, 118);
                          run(b, f, f.grid, {note::Snare, note::TomHigh, note::Snare, note::TomLowMid, note::Snare,
                                             note::TomLow, note::FloorHigh, note::FloorLow}, 96, 124);
                          for (double t = f.start; t < f.bar - 1e-9; t += 4 * f.grid) b.hit(t, note::Kick, 112); },
        [](Builder& b, const FillContext& f) { b.hit(f.start, note::Crash, 124); b.hit(f.start, note::Kick, 124);
                          double mid = f.start + (f.bar - f.start) / 2;
                          for (double t = f.start + f.grid; t < mid - 1e-9; t += f.fine) b.hit(t, note::Snare, crescendo(f, t, 60, 118));
                          run(b, {f.bar, mid, f.grid, f.fine}, f.grid, {note::TomHigh, note::TomLowMid, note::FloorHigh, note::FloorLow}, 108, 126);
                          for (double t = mid; t < f.bar - 1e-9; t += 2 * f.grid) b.hit(t, note::Kick, 116); },
    };
    return recipes;
}

// Length of the fill figure for fill index i (0..23): light fills take the
// last beat, heavy ones half the bar, the whole of a short bar, or the last
// group of a long meter.
double fillSpan(const RhythmDef& r, int i) {
    double bar = r.barBeats();
    double lastGroup = r.grouping.back() * 4.0 / r.denominator;
    int level = i < 6 ? 1 : i < 12 ? 2 : 3;
    if (bar > 6.0) return level == 1 ? std::min(2.0, lastGroup) : lastGroup;
    if (level == 1) return std::min(1.0, bar / 2.0);
    if (level == 2) return bar / 2.0;
    return bar <= 3.0 ? bar : bar / 2.0;
}

} // namespace

ComposedRhythm compose(const RhythmDef& r) {
    ComposedRhythm out;
    const std::vector<Recipe>& vars = variationRecipes();
    for (std::size_t i = 0; i < vars.size(); ++i) {
        Builder b(r, r.cycleBeats(), Random::hash(r.name + "/variation/" + std::to_string(i)));
        vars[i](b);
        // The pattern must reach into its last bar, or the reader would
        // shorten the cycle.
        double lastBar = r.cycleBeats() - r.barBeats();
        ComposedPattern p = b.finish();
        if (p.hits.empty() || p.hits.back().beat <= lastBar + 1e-9)
            b.hit(r.cycleBeats() - timeStep(r), note::HatPedal, 44);
        out.variations.push_back(b.finish());
    }
    const std::vector<FillRecipe>& fills = fillRecipes();
    for (std::size_t i = 0; i < fills.size(); ++i) {
        double bar = r.barBeats();
        double grid = fineStep(r);
        FillContext f{bar, bar - fillSpan(r, int(i)), grid, r.tempo() > 135 ? grid : grid / 2};
        Builder b(r, bar, Random::hash(r.name + "/fill/" + std::to_string(i)));
        addLeadIn(b, f);
        fills[i](b, f);
        out.fills.push_back(b.finish());
    }
    return out;
}

} // namespace bz::datagen
