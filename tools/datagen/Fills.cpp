/*
 * Builds one-bar fills that replay the tail of a linked variation's groove and then switch to a
 * drum figure on the bar's last groups. composeFill takes how many groups the figure covers from
 * the fill index and lists figures for the kit or for the hand drums, depending on whether the
 * linked variation plays kit notes. It tries those figures over several start groups and step
 * sizes. Each try copies the linked groove up to the span start into a fresh PatternBuilder, lets
 * the figure write the rest through a Span, and is kept only if it departs from the groove exactly
 * at that start. Among the kept tries, the one least like the earlier fills wins.
 */
#include "Fills.h"

#include "PatternBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace bz::datagen {

namespace {

// Where a fill's figure plays: from a group start to the bar end.
struct Span {
    // Beats within the bar; spanFrom sets end to the bar length.
    double start, end;
    std::vector<double> groups; // the group starts from `start` on
    // Step between the figure's strokes; composeFill may replace the rhythm's grid with an eighth
    // (0.5).
    double grid;
    std::vector<Stroke> strokes; // the form's strokes inside the span
    bool kit = true;             // the linked variation plays the kit
};

// Ramps linearly from `from` at the span start to `to` on its last step (end minus one grid),
// clamped outside that range and truncated to int. Example: start 2, end 4, grid 0.25, 62 to 120:
// t = 2.875 gives x = 0.875 / 1.75 = 0.5 and velocity 91. The 1e-9 floor keeps a one-step span
// from dividing by zero.
int velocityAt(const Span& s, double t, int from, int to) {
    double x = (t - s.start) / std::max(s.end - s.start - s.grid, 1e-9);
    return int(from + (to - from) * std::clamp(x, 0.0, 1.0));
}

// Index of the last group starting at or before t, with a tolerance for rounding; times before the
// second group start give 0.
std::size_t groupOf(const Span& s, double t) {
    std::size_t g = 0;
    while (g + 1 < s.groups.size() && t >= s.groups[g + 1] - 1e-9)
        ++g;
    return g;
}

// The next group's start, or the bar end for the last group.
double groupEnd(const Span& s, std::size_t g) {
    return g + 1 < s.groups.size() ? s.groups[g + 1] : s.end;
}

// Steps by repeated addition; stopping 1e-9 short of the end keeps rounding drift from adding a
// stroke on the bar line itself.
template <class F> void eachStep(const Span& s, double step, F f) {
    for (double t = s.start; t < s.end - 1e-9; t += step)
        f(t);
}

// Beat of the final grid step, where most figures put their closing accent.
double lastStep(const Span& s) {
    return s.end - s.grid;
}

using Figure = void (*)(PatternBuilder&, const Span&);

// ---- On the kit ------------------------------------------------------------

void snareRun(PatternBuilder& b, const Span& s) {
    eachStep(s, s.grid, [&](double t) { b.hit(t, note::Snare, velocityAt(s, t, 62, 120)); });
    for (double g : s.groups)
        b.hit(g, note::Kick, 104);
}

// Ordered from highest to lowest, so tomFor walks down the toms as the span goes on.
const int kToms[] = {note::TomHigh, note::TomHighMid, note::TomLowMid,
                     note::TomLow,  note::FloorHigh,  note::FloorLow};

// Splits the span into six equal slices, one per tom; min caps the index at the last tom. Example:
// span 2 to 4, t = 3.5 gives x = 0.75, slice 4, the high floor tom.
int tomFor(const Span& s, double t) {
    double x = (t - s.start) / (s.end - s.start);
    return kToms[std::min(5, int(x * 6.0))];
}

void tomDescent(PatternBuilder& b, const Span& s) {
    eachStep(s, s.grid, [&](double t) { b.hit(t, tomFor(s, t), velocityAt(s, t, 88, 118)); });
    for (double g : s.groups)
        b.hit(g, note::Kick, 106);
    b.hit(lastStep(s), note::Kick, 110);
}

void groupStrokes(PatternBuilder& b, const Span& s) {
    // Half a beat, or the rhythm's unit when that is shorter.
    double step = std::min(0.5, b.rhythm.unitBeats());
    eachStep(s, step, [&](double t) {
        if (b.rhythm.isGroupStart(t)) {
            b.hit(t, note::Kick, 112);
            b.hit(t, note::FloorLow, velocityAt(s, t, 96, 120));
        } else
            b.hit(t, note::Snare, velocityAt(s, t, 90, 118));
    });
    // The closing snare sits on the last step of this figure's own step size, not on the grid.
    b.hit(s.end - step, note::Snare, 122);
}

void snareAndToms(PatternBuilder& b, const Span& s) {
    eachStep(s, s.grid, [&](double t) {
        // The first half of each group stays on the snare; the second half moves to the tom for
        // that point in the span.
        std::size_t g = groupOf(s, t);
        double mid = (s.groups[g] + groupEnd(s, g)) / 2.0;
        b.hit(t, t < mid - 1e-9 ? note::Snare : tomFor(s, t), velocityAt(s, t, 80, 120));
    });
}

void unison(PatternBuilder& b, const Span& s) {
    eachStep(s, 0.5, [&](double t) {
        b.hit(t, note::Snare, velocityAt(s, t, 92, 122));
        b.hit(t, note::Kick, 100);
    });
    b.hit(s.end - 0.5, note::FloorLow, 118);
}

void handsOverKit(PatternBuilder& b, const Span& s) {
    // Counts across calls of the lambda, so strokes alternate starting with Tek.
    int i = 0;
    eachStep(s, s.grid, [&](double t) {
        b.hit(t, i++ % 2 ? note::Ka : note::Tek, velocityAt(s, t, 58, 108));
    });
    for (double g : s.groups)
        b.hit(g, note::Kick, 104);
    b.hit(lastStep(s), note::Slap, 122);
    b.hit(lastStep(s), note::Snare, 116);
}

void rollToToms(PatternBuilder& b, const Span& s) {
    // A roll sample opens; snares run through the first group, or through the whole span when it
    // has one group, then toms play on half beats counted from the span start.
    b.hit(s.start, note::Roll, 96);
    double firstEnd = groupEnd(s, 0);
    eachStep(s, s.grid, [&](double t) {
        if (t < firstEnd - 1e-9 || s.groups.size() == 1)
            b.hit(t, note::Snare, velocityAt(s, t, 56, 112));
        else if (std::fmod(t - s.start, 0.5) < 1e-9)
            b.hit(t, tomFor(s, t), velocityAt(s, t, 96, 122));
    });
    b.hit(lastStep(s), note::FloorLow, 122);
}

void strokesOnToms(PatternBuilder& b, const Span& s) {
    // A soft snare bed under the form's own strokes: 'D' strokes land on floor tom and kick, any
    // other kind on the high tom.
    eachStep(s, s.grid, [&](double t) { b.hit(t, note::Snare, velocityAt(s, t, 44, 88)); });
    for (const Stroke& k : s.strokes) {
        if (k.kind == 'D') {
            b.hit(k.beat, note::FloorLow, 112);
            b.hit(k.beat, note::Kick, 108);
        } else
            b.hit(k.beat, note::TomHigh, 104);
    }
    b.hit(lastStep(s), note::Snare, 120);
}

// ---- On the hand drums -------------------------------------------------------

void tekRun(PatternBuilder& b, const Span& s) {
    int i = 0;
    eachStep(s, s.grid, [&](double t) {
        b.hit(t, i++ % 2 ? note::Ka : note::Tek, velocityAt(s, t, 60, 116));
    });
    for (double g : s.groups)
        b.hit(g, note::Doum, 108);
}

void rollAndSlap(PatternBuilder& b, const Span& s) {
    // The first group opens on a doum, later ones on a roll; each group closes with a slap on its
    // last grid step, its velocity read from the ramp at that point.
    for (std::size_t g = 0; g < s.groups.size(); ++g) {
        b.hit(s.groups[g], g == 0 ? note::Doum : note::Roll, g == 0 ? 112 : 92);
        b.hit(groupEnd(s, g) - s.grid, note::Slap,
              velocityAt(s, groupEnd(s, g) - s.grid, 100, 124));
    }
    // Teks fill the non-group positions every half beat, or every beat when the rhythm's unit is a
    // beat or longer.
    eachStep(s, b.rhythm.unitBeats() < 1.0 ? 0.5 : 1.0, [&](double t) {
        if (!b.rhythm.isGroupStart(t))
            b.hit(t, note::Tek, velocityAt(s, t, 80, 110));
    });
}

void frameFigure(PatternBuilder& b, const Span& s) {
    eachStep(s, s.grid, [&](double t) { b.hit(t, note::Riq, velocityAt(s, t, 60, 104)); });
    eachStep(s, 0.5, [&](double t) {
        if (b.rhythm.isGroupStart(t)) {
            b.hit(t, note::DefDoum, 112);
            b.hit(t, note::Bendir, 104);
        } else
            b.hit(t, note::DefTek, velocityAt(s, t, 84, 116));
    });
    b.hit(lastStep(s), note::DefTek, 120);
}

void clapFigure(PatternBuilder& b, const Span& s) {
    eachStep(s, 0.5, [&](double t) { b.hit(t, note::Clap, velocityAt(s, t, 84, 118)); });
    for (double g : s.groups)
        b.hit(g, note::Slap, 112);
    b.hit(s.end - 0.5, note::ClapGroup, 122);
    b.hit(lastStep(s), note::Slap, 118);
}

void doumTekCall(PatternBuilder& b, const Span& s) {
    eachStep(s, s.grid, [&](double t) {
        // The half-beat test uses bar-relative t, so teks fall on the bar's eighths and soft kas
        // between them.
        if (b.rhythm.isGroupStart(t))
            b.hit(t, note::Doum, 114);
        else if (std::fmod(t, 0.5) < 1e-9)
            b.hit(t, note::Tek, velocityAt(s, t, 86, 118));
        else
            b.hit(t, note::Ka, velocityAt(s, t, 44, 70));
    });
    b.hit(lastStep(s), note::Slap, 120);
}

void strokesOnDarbuka(PatternBuilder& b, const Span& s) {
    // Strokes go in first so anyAt below sees them; kinds other than D, T and K become slaps.
    for (const Stroke& k : s.strokes)
        b.hit(k.beat,
              k.kind == 'D'   ? note::Doum
              : k.kind == 'T' ? note::Tek
              : k.kind == 'K' ? note::Ka
                              : note::Slap,
              108);
    // spanFrom always leaves at least one group, so back() has an element.
    double lastGroup = s.groups.back();
    // The last group becomes a rising tek run; earlier grid steps get a soft ka only where nothing
    // already sounds.
    eachStep(s, s.grid, [&](double t) {
        if (t >= lastGroup - 1e-9)
            b.hit(t, note::Tek, velocityAt(s, t, 70, 116));
        else if (!b.anyAt(t))
            b.hit(t, note::Ka, 46);
    });
    b.hit(lastStep(s), note::Slap, 124);
}

void dohollaFigure(PatternBuilder& b, const Span& s) {
    for (double g : s.groups) {
        b.hit(g, note::DohollaDoum, 116);
        b.hit(g, note::Doum, 110);
    }
    eachStep(s, s.grid, [&](double t) {
        if (!b.rhythm.isGroupStart(t))
            b.hit(t, note::Tek, velocityAt(s, t, 64, 114));
    });
    b.hit(lastStep(s), note::DohollaTek, 120);
}

// The rhythm's traditional ending figure closing the bar, on the darbuka and,
// after a kit variation, the kit.
void endingFigure(PatternBuilder& b, const Span& s) {
    const RhythmDef& r = b.rhythm;
    double step = r.skeleton.front().step;
    // One ending character per step of the first skeleton entry, placed so the last step ends the
    // bar. Example: four characters at step 0.5 in a 4-beat bar start at beat 2.
    double at = s.end - step * double(r.ending.size());
    eachStep(s, s.grid, [&](double t) {
        if (t < at - 1e-9)
            b.hit(t, note::Tek, velocityAt(s, t, 56, 90));
    });
    // 'D' and 'T' add strokes, doubled on kick or snare after a kit variation; any other character
    // is a rest that only advances the time.
    for (char c : r.ending) {
        if (c == 'D') {
            b.hit(at, note::Doum, 118);
            if (s.kit)
                b.hit(at, note::Kick, 120);
        } else if (c == 'T') {
            b.hit(at, note::Tek, 112);
            if (s.kit)
                b.hit(at, note::Snare, 116);
        }
        at += step;
    }
}

// The span from group `first` to the bar end, with the linked form's strokes.
Span spanFrom(const RhythmDef& r, const ComposedPattern& linked, std::size_t first) {
    std::vector<double> groups = r.groupStarts();
    Span span{groups[first],
              r.barBeats(),
              {groups.begin() + std::ptrdiff_t(first), groups.end()},
              r.gridBeats(),
              {}};
    // Start of the linked variation's last bar; form strokes at or after the span start within it
    // are shifted to bar-relative beats. Example: length 16, bar 4, span start 2: a stroke at beat
    // 14.5 becomes 2.5.
    double lastBar = linked.lengthBeats - r.barBeats();
    for (const Stroke& s : formStrokes(formNamed(r, linked.form)))
        if (s.beat >= lastBar + span.start - 1e-9)
            span.strokes.push_back({s.beat - lastBar, s.kind});
    return span;
}

// Whether the fill first departs from the linked variation's last bar at
// `start`: a figure that began by repeating the groove would be heard
// starting off the group.
bool departsAt(const ComposedPattern& fill, const ComposedPattern& linked, double start) {
    double lastBar = linked.lengthBeats - fill.lengthBeats;
    // Both are compared as sets of (tick, note), beats rounded to 1/960 beat and velocities
    // ignored.
    std::set<std::pair<long, int>> groove, played;
    for (const Hit& h : linked.hits)
        if (h.beat >= lastBar - 1e-9)
            groove.insert({std::lround((h.beat - lastBar) * 960.0), h.note});
    for (const Hit& h : fill.hits)
        played.insert({std::lround(h.beat * 960.0), h.note});
    // Before `start` the sets must match in both directions, and at `start` they must differ; a
    // fill identical on its first step would only depart later.
    long at = std::lround(start * 960.0);
    for (const auto& e : played)
        if (e.first < at && !groove.count(e))
            return false;
    for (const auto& e : groove)
        if (e.first < at && !played.count(e))
            return false;
    for (const auto& e : played)
        if (e.first == at && !groove.count(e))
            return true;
    for (const auto& e : groove)
        if (e.first == at && !played.count(e))
            return true;
    return false;
}

bool isKitNote(int n) {
    // Kit notes lie from 35 to 53, the range the drum sounds in Kits.cpp use, minus the clap.
    return n >= 35 && n <= 53 && n != note::Clap;
}

// Groups the fill's figure covers: a quarter of the bar's groups for the
// lightest fills up to the whole bar; long meters fill their last group.
std::size_t groupsCovered(const RhythmDef& r, int index) {
    std::size_t n = r.grouping.size();
    // Bars over six beats always fill one group. Otherwise indexes 0..5, 6..11, 12..17 and 18..23
    // give levels 0 to 3, and the figure covers a rounded (level + 1) quarters of the groups,
    // clamped to 1..n. Example: with three groups the levels cover 1, 2, 2 and 3 groups.
    if (r.barBeats() > 6.0)
        return 1;
    int level = index / 6; // 0..3
    return std::clamp<std::size_t>(std::size_t(std::lround(double(level + 1) * double(n) / 4.0)), 1,
                                   n);
}

} // namespace

bool usesKit(const ComposedPattern& p) {
    return std::any_of(p.hits.begin(), p.hits.end(),
                       [](const Hit& h) { return isKitNote(h.note); });
}

ComposedPattern composeFill(const RhythmDef& r, const ComposedPattern& linked, int index,
                            const std::vector<ComposedPattern>& earlier) {
    double bar = r.barBeats();
    std::vector<double> groups = r.groupStarts();
    // Index of the first group the figure plays on.
    std::size_t first = groups.size() - groupsCovered(r, index);
    double lastBar = linked.lengthBeats - bar;
    bool kit = usesKit(linked);
    std::vector<std::pair<Figure, const char*>> figures;
    // The ending is offered only when the span starts at least the ending's length, counted in
    // quarter beats, before the bar end.
    bool ending = !r.ending.empty() && groups[first] <= bar - 0.25 * double(r.ending.size()) + 1e-9;
    if (kit)
        figures.insert(figures.end(), {{snareRun, "snare run"},
                                       {tomDescent, "tom run"},
                                       {groupStrokes, "kick and snare on the groups"},
                                       {snareAndToms, "snare and toms"},
                                       {unison, "kick and snare in unison"},
                                       {handsOverKit, "darbuka run over the kick"},
                                       {rollToToms, "roll into toms"},
                                       {strokesOnToms, "the rhythm on the toms"}});
    else
        figures.insert(figures.end(), {{tekRun, "tek and ka run"},
                                       {rollAndSlap, "rolls and slaps"},
                                       {frameFigure, "frame drum and riq"},
                                       {clapFigure, "claps and slaps"},
                                       {doumTekCall, "doum and teks on the groups"},
                                       {strokesOnDarbuka, "the rhythm on the darbuka"},
                                       {dohollaFigure, "doholla and tek run"}});
    // A rhythm's own ending figure comes first in every fourth fill.
    bool endingFirst = ending && index % 4 == 3;
    if (ending)
        figures.insert(endingFirst ? figures.begin() : figures.end(),
                       {endingFigure, "ending figure"});

    // The level's start first, then the neighbouring group starts, each
    // with every figure, until the fill is unlike the earlier ones.
    std::vector<std::size_t> starts{first};
    if (first + 1 < groups.size())
        starts.push_back(first + 1);
    if (first > 0)
        starts.push_back(first - 1);
    ComposedPattern best;
    // A candidate replaces best only with a lower worst overlap; if no candidate departs, a
    // default-constructed pattern is returned.
    double bestOverlap = 2.0;
    // Last resort: the figures on eighths instead of sixteenths.
    std::vector<double> steps{r.gridBeats()};
    if (r.gridBeats() < 0.5)
        steps.push_back(0.5);
    for (double step : steps)
        for (std::size_t start : starts)
            for (std::size_t k = 0; k < figures.size() && bestOverlap > 0.7; ++k) {
                // With the ending first the list is tried from its front; otherwise the index
                // rotates the list so consecutive fills start on different figures.
                std::size_t pick = endingFirst ? k : std::size_t(index) + k;
                auto [figure, name] = figures[pick % figures.size()];
                Span span = spanFrom(r, linked, start);
                // The chosen step replaces the grid, so eachStep, velocityAt and lastStep all
                // follow it.
                span.grid = step;
                span.kit = kit;
                // Seeding from the rhythm, fill index and figure name makes each candidate
                // reproducible.
                PatternBuilder b(
                    r, bar, Random::hash(r.name + "/fill/" + std::to_string(index) + "/" + name));
                // Linked hits of its last bar that fall before the span start, moved into the
                // fill's bar.
                for (const Hit& h : linked.hits)
                    if (h.beat >= lastBar - 1e-9 && h.beat < lastBar + span.start - 1e-9)
                        b.add({h.beat - lastBar, h.note, h.velocity});
                figure(b, span);
                ComposedPattern p = b.finish(linked.form, name);
                if (!departsAt(p, linked, span.start))
                    continue;
                double worst = 0.0;
                // Each candidate is scored by its closest match among the earlier fills.
                for (const ComposedPattern& e : earlier)
                    worst = std::max(worst, overlap(p, e));
                if (worst < bestOverlap) {
                    bestOverlap = worst;
                    best = std::move(p);
                }
            }
    return best;
}

} // namespace bz::datagen
