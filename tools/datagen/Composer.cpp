/*
 * Builds the drum patterns of one rhythm: each variation lays the strokes of a traditional form
 * (the skeleton or a named variant) onto a voicing, then adds time keeping and optional layers
 * from a recipe. composeVariations walks the recipe list from sparse to busy and tries the forms
 * in turn. It keeps the first pattern that overlaps no already chosen pattern by more than 0.7,
 * then orders the kept patterns by density and puts the plain one at kPlainVariation. Every step
 * writes hits into one PatternBuilder and draws from its random source, so the order of the add
 * calls fixes which draws each layer gets. compose then asks composeFill for one fill per
 * variation, passing the fills made so far.
 */
#include "Composer.h"

#include "Fills.h"
#include "PatternBuilder.h"

#include <algorithm>
#include <set>

namespace bz::datagen {

namespace {

// How the strokes of a form are played.
struct Voicing {
    const char* name;
    // Notes for doum, tek and the slap-like kinds ('S', 'X', and any other kind that is not D, T
    // or K); addStrokes plays every note in a list on the same beat, each 6 velocity lower than
    // the one before.
    std::vector<int> doum, tek, slap;
    int ka; // 0: ka strokes left out
    int kaVelocity;
};

// The enumerators index the voicing table directly, so their order must match the table's rows.
enum class V { Kit, Stick, Darbuka, KitDarbuka, Frame, Doholla, Toms, Claps };

const Voicing& voicing(V v) {
    using namespace note;
    static const Voicing table[] = {
        {"kit", {Kick}, {Snare}, {Rimshot}, Snare, 34},
        {"side stick", {Kick}, {SideStick}, {Rimshot}, 0, 0},
        {"darbuka", {Doum}, {Tek}, {Slap}, Ka, 52},
        {"kit and darbuka", {Kick, Doum}, {Snare, Tek}, {Rimshot, Slap}, Ka, 50},
        {"frame drums", {DefDoum, Bendir}, {DefTek}, {DefTek, RiqTek}, RiqTek, 44},
        {"doholla and darbuka", {Doum, DohollaDoum}, {Tek, DohollaTek}, {Slap}, Ka, 50},
        {"toms", {FloorLow}, {TomHighMid}, {Rimshot}, TomHigh, 40},
        {"kick and claps", {Kick}, {Clap, ClapGroup}, {Clap, ClapGroup}, 0, 0},
    };
    // No bounds check: the cast enum is the row index, so adding an enumerator needs a matching
    // row.
    return table[int(v)];
}

// Time keeping, always on the grouping.
enum class Tk { None, Pedal, HatPulse, Eighths, Hat16, HatOpen, Ride, Bell, Riq, Riq16, Zills };

// Indexed by Tk in declaration order; the empty first entry belongs to Tk::None, which styleOf
// never appends.
const char* timeName(Tk tk) {
    static const char* names[] = {"",
                                  "pedal hat on the groups",
                                  "hi-hat on the groups",
                                  "hi-hat eighths",
                                  "hi-hat sixteenths",
                                  "hi-hat with open hats",
                                  "ride",
                                  "bell",
                                  "riq",
                                  "riq sixteenths",
                                  "zills and riq"};
    return names[int(tk)];
}

// Additions to a variation.
enum Add : unsigned {
    Ghosts = 1u << 0,   // ka strokes on the rests
    Rolls = 1u << 1,    // rolls into the doums
    Slaps = 1u << 2,    // slaps on the teks at group starts
    Pickups = 1u << 3,  // kick pickups before doums
    CrashOne = 1u << 4, // crash on the cycle's first beat, splash on the answer
    CrashTwo = 1u << 5, // second crash on the first beat, china on the answer
    Customs = 1u << 6,  // the rhythm's arrangement customs
    Answer = 1u << 7,   // ghosts and rolls only in the second half (call and response)
};

// adds is an OR of Add bits; first and second differ when the answer half of the cycle is voiced
// differently.
struct Recipe {
    V first, second; // voicing of the first and second half of the cycle
    Tk time;
    unsigned adds;
};

// From sparse to busy. The composer takes them in this order, skipping any
// that would sound too much like one it has already taken.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list{
        {V::Stick, V::Stick, Tk::None, 0},
        {V::Darbuka, V::Darbuka, Tk::None, 0},
        {V::Frame, V::Frame, Tk::None, Customs},
        {V::Kit, V::Kit, Tk::Pedal, 0},
        {V::Toms, V::Toms, Tk::None, 0},
        {V::Stick, V::Stick, Tk::HatPulse, 0},
        {V::Claps, V::Claps, Tk::None, Customs},
        {V::Darbuka, V::Darbuka, Tk::Riq, 0},
        {V::Kit, V::Darbuka, Tk::Eighths, 0},
        {V::Stick, V::Stick, Tk::Ride, 0},
        {V::Kit, V::Kit, Tk::HatOpen, 0},
        {V::Darbuka, V::Darbuka, Tk::None, Rolls | Slaps},
        {V::Frame, V::Frame, Tk::Riq, Customs | Answer},
        {V::KitDarbuka, V::KitDarbuka, Tk::Ride, 0},
        {V::Kit, V::Kit, Tk::Hat16, Ghosts},
        {V::Darbuka, V::Darbuka, Tk::Riq16, Ghosts},
        {V::Kit, V::Kit, Tk::Eighths, Pickups | Slaps},
        {V::Toms, V::Kit, Tk::HatPulse, Customs},
        {V::KitDarbuka, V::KitDarbuka, Tk::Eighths, Customs},
        {V::Doholla, V::Darbuka, Tk::Zills, Rolls | Customs},
        {V::Kit, V::Kit, Tk::Bell, Ghosts | Answer},
        {V::KitDarbuka, V::KitDarbuka, Tk::HatOpen, Rolls | Ghosts},
        {V::Claps, V::Kit, Tk::Riq, Customs | Pickups},
        {V::Kit, V::Kit, Tk::Ride, CrashOne | Pickups | Slaps},
        {V::Doholla, V::Doholla, Tk::Riq16, Slaps | Rolls},
        {V::KitDarbuka, V::KitDarbuka, Tk::Hat16, Ghosts | Rolls | CrashTwo | Customs},
        {V::Kit, V::Darbuka, Tk::Ride, Ghosts | Slaps | Answer},
        {V::Frame, V::Darbuka, Tk::Riq, Ghosts | Customs},
        {V::KitDarbuka, V::KitDarbuka, Tk::Riq16, Pickups | Slaps | Customs},
        {V::Darbuka, V::Kit, Tk::Eighths, Rolls | Answer},
        {V::Stick, V::Kit, Tk::Hat16, Pickups},
        {V::Doholla, V::Frame, Tk::Zills, Ghosts | Customs},
        {V::Kit, V::KitDarbuka, Tk::Bell, Rolls | CrashOne},
        {V::Toms, V::Darbuka, Tk::Riq, Slaps | Ghosts},
        {V::Claps, V::Darbuka, Tk::Pedal, Rolls | Customs},
        {V::Kit, V::Kit, Tk::Riq, Ghosts | Slaps | Rolls},
        {V::Stick, V::Darbuka, Tk::Bell, 0},
        {V::Frame, V::Frame, Tk::Zills, Rolls},
        {V::Toms, V::Toms, Tk::Riq16, Customs},
        {V::Darbuka, V::Darbuka, Tk::HatPulse, Slaps},
        {V::Claps, V::Claps, Tk::Ride, Ghosts},
        {V::Stick, V::Frame, Tk::Pedal, Customs | Answer},
    };
    return list;
}

// The plain form, always composed on the skeleton and always kept, whatever it overlaps.
const Recipe kPlain{V::KitDarbuka, V::KitDarbuka, Tk::Eighths, 0};

// Where the answer of a call-and-response form starts: the bar line of a
// multi-bar cycle, or the group start nearest the middle of the bar.
double halfOf(const RhythmDef& r, double length) {
    // A cycle longer than one bar answers at its exact middle, e.g. an 8-beat two-bar cycle
    // answers at beat 4.
    if (length > r.barBeats() + 1e-9)
        return length / 2.0;
    // Starting from the bar length means that, with no group start past 0, the answer falls at the
    // end of a one-bar cycle and never sounds; e.g. with group starts 0, 1.5 and 3 in a 4-beat
    // bar, 1.5 is 0.5 from the middle at 2 and wins.
    double best = r.barBeats();
    for (double g : r.groupStarts())
        if (g > 0 && std::fabs(g - length / 2.0) < std::fabs(best - length / 2.0))
            best = g;
    return best;
}

bool onStroke(const std::vector<Stroke>& strokes, double t) {
    // Strokes match a time within 1e-6 beat, so positions reached by repeated float addition still
    // compare equal.
    for (const Stroke& s : strokes)
        if (std::fabs(s.beat - t) < 1e-6)
            return true;
    return false;
}

void addStrokes(PatternBuilder& b, const std::vector<Stroke>& strokes, const Voicing& a,
                const Voicing& c, double half) {
    for (const Stroke& s : strokes) {
        // Strokes before half take the first voicing and the rest take the second; with half 0,
        // every stroke uses the second voicing.
        const Voicing& v = s.beat < half - 1e-9 ? a : c;
        int velocity = strokeVelocity(b.rhythm, s);
        // 'K' plays no listed note, only the voicing's ka below, so voicings with ka 0 drop ka
        // strokes entirely.
        const std::vector<int>& notes = s.kind == 'D'   ? v.doum
                                        : s.kind == 'T' ? v.tek
                                        : s.kind == 'K' ? std::vector<int>{}
                                                        : v.slap;
        for (std::size_t i = 0; i < notes.size(); ++i)
            b.hit(s.beat, notes[i], velocity - int(i) * 6);
        // An 'X' stroke also sounds the frame-drum bass on top of the voicing's slap notes,
        // whatever the voicing.
        if (s.kind == 'X') { // the bass stays on the frame drum
            b.hit(s.beat, note::DefDoum, velocity - 4);
            b.hit(s.beat, note::Bendir, velocity - 10);
        }
        if (s.kind == 'K' && v.ka)
            b.hit(s.beat, v.ka, v.kaVelocity);
    }
}

void addTime(PatternBuilder& b, Tk tk) {
    const RhythmDef& r = b.rhythm;
    // Hits every step from beat 0 to the pattern's end, each weighted by where it falls in the
    // meter.
    auto every = [&](double step, int n) {
        for (double t = 0.0; t < b.lengthBeats - 1e-9; t += step)
            b.hit(t, n, pulseVelocity(r, t), 3);
    };
    // Hits each group start of every bar; the velocity is looked up at the in-bar position g, so
    // every bar is accented alike.
    auto onGroups = [&](int n) {
        for (double bar = 0.0; bar < b.lengthBeats - 1e-9; bar += r.barBeats())
            for (double g : r.groupStarts())
                b.hit(bar + g, n, pulseVelocity(r, g), 3);
    };
    double grid = r.gridBeats();
    switch (tk) {
    case Tk::None:
        break;
    case Tk::Pedal:
        onGroups(note::HatPedal);
        break;
    case Tk::HatPulse:
        onGroups(note::HatClosed);
        // The pedal fills in between the group hits, only on unit steps at metric level 1.
        for (double t = 0.0; t < b.lengthBeats - 1e-9; t += r.unitBeats())
            if (r.metricLevel(t) == 1)
                b.hit(t, note::HatPedal, pulseVelocity(r, t) - 10, 3);
        break;
    case Tk::Eighths:
        every(0.5, note::HatClosed);
        break;
    case Tk::Hat16:
        every(grid, note::HatClosed);
        // A coarse grid (0.5 beat or more) adds the pedal on the groups; a finer grid stays
        // hat-only.
        if (grid >= 0.5)
            onGroups(note::HatPedal);
        break;
    case Tk::HatOpen: {
        double half = halfOf(r, r.barBeats());
        for (double t = 0.0; t < b.lengthBeats - 1e-9; t += 0.5) {
            // Looks one eighth ahead: in a 4-beat bar, t = 3.5 gives inBar 0, so the eighth before
            // each downbeat and the one before the answer point ring open.
            double inBar = std::fmod(t + 0.5, r.barBeats());
            bool open = inBar < 1e-9 || std::fabs(inBar - half) < 1e-9;
            if (open)
                b.hit(t, note::HatOpen, 84, 3);
            else
                b.hit(t, note::HatClosed, pulseVelocity(r, t), 3);
        }
        break;
    }
    case Tk::Ride:
        for (double t = 0.0; t < b.lengthBeats - 1e-9; t += 0.5)
            b.hit(t, r.isGroupStart(t) ? note::RideBell : note::Ride, pulseVelocity(r, t), 3);
        break;
    case Tk::Bell:
        // The bell step is the rhythm's unit clamped to 0.5..1 beat: a 0.25 unit plays eighths, a
        // 1.5 unit plays quarters.
        every(std::max(0.5, std::min(1.0, r.unitBeats())), note::RideBell);
        break;
    case Tk::Riq:
        every(0.5, note::Riq);
        break;
    case Tk::Riq16:
        every(grid, note::Riq);
        break;
    case Tk::Zills:
        onGroups(note::Zills);
        every(0.5, note::Riq);
        break;
    }
}

void addGhosts(PatternBuilder& b, const std::vector<Stroke>& strokes, const Voicing& v, double from,
               double density) {
    // Voicings without a ka note get no ghosts.
    if (!v.ka)
        return;
    double grid = b.rhythm.gridBeats();
    // Each free grid step from `from` onward gets a ka with probability density; positions on a
    // form stroke are skipped before any random draw.
    for (double t = from; t < b.lengthBeats - 1e-9; t += grid)
        if (!onStroke(strokes, t) && b.random.uniform() < density)
            b.hit(t, v.ka, v.kaVelocity - 4, 6);
}

// A darbuka roll on the step before a doum, where the form rests.
void addRolls(PatternBuilder& b, const std::vector<Stroke>& strokes, double from) {
    double grid = b.rhythm.gridBeats();
    // The step before a doum must lie at or after `from` and be a rest; only then is a random draw
    // made, which passes three times in four.
    for (const Stroke& s : strokes)
        if (s.kind == 'D' && s.beat - grid >= from - 1e-9 && !onStroke(strokes, s.beat - grid) &&
            b.random.uniform() < 0.75)
            b.hit(s.beat - grid, note::Roll, 76);
}

void addSlaps(PatternBuilder& b, const std::vector<Stroke>& strokes, const Voicing& v) {
    for (const Stroke& s : strokes)
        if (s.kind == 'T' && b.rhythm.metricLevel(s.beat) <= 1)
            for (int n : v.slap)
                b.hit(s.beat, n, strokeVelocity(b.rhythm, s) + 8);
}

void addPickups(PatternBuilder& b, const std::vector<Stroke>& strokes) {
    double grid = b.rhythm.gridBeats();
    for (const Stroke& s : strokes)
        if (s.kind == 'D' && s.beat >= grid && !onStroke(strokes, s.beat - grid) &&
            b.random.uniform() < 0.6)
            b.hit(s.beat - grid, note::Kick, 72);
}

void addCustoms(PatternBuilder& b, const std::vector<Stroke>& strokes) {
    const RhythmDef& r = b.rhythm;
    // Each set bit of the rhythm's customs adds its own layer; the bits combine freely.
    unsigned c = r.customs;
    for (const Stroke& s : strokes) {
        int v = strokeVelocity(r, s);
        // 'S' and 'X' count as teks here, so they get the same clap, tom and procession layers.
        bool tek = s.kind == 'T' || s.kind == 'S' || s.kind == 'X';
        if ((c & ClapsOnTeks) && tek) {
            b.hit(s.beat, note::Clap, v - 6);
            b.hit(s.beat, note::ClapGroup, v - 10);
        }
        if ((c & FrameDoums) && s.kind == 'D') {
            b.hit(s.beat, note::DefDoum, v - 4);
            b.hit(s.beat, note::Bendir, v - 8);
        }
        if (c & TomLed) {
            if (s.kind == 'D')
                b.hit(s.beat, note::FloorLow, v - 4);
            if (tek)
                b.hit(s.beat, note::TomHighMid, v - 8);
            if (s.kind == 'K')
                b.hit(s.beat, note::TomHigh, 56);
        }
        if (c & Procession) {
            if (s.kind == 'D')
                b.hit(s.beat, note::DohollaDoum, v - 4);
            if (tek)
                b.hit(s.beat, note::ClapGroup, v - 8);
        }
    }
    // The second pass runs per bar, laying pulse and bar figures independent of the form's
    // strokes.
    for (double bar = 0.0; bar < b.lengthBeats - 1e-9; bar += r.barBeats()) {
        std::vector<double> groups = r.groupStarts();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            double t = bar + groups[g];
            if (c & ClapsOnPulses)
                b.hit(t, note::Clap, g == 0 ? 104 : 94);
            // Stamped pulses fall only on the first and the last group start of the bar.
            if ((c & FeetOnPulses) && (g == 0 || g + 1 == groups.size()))
                b.hit(t, note::FloorLow, 96);
            if (c & Procession)
                b.hit(t, note::Zills, pulseVelocity(r, t), 3);
        }
        if (c & Clave) { // 3-3-2 across the bar, then the two
            // These beats are fixed quarter-note positions, the same for every rhythm that sets
            // Clave.
            for (double t : {0.0, 0.75, 1.5, 2.5, 3.0})
                b.hit(bar + t, note::RiqTek, t == 0.0 ? 100 : 86);
            for (double t = 0.0; t < r.barBeats() - 1e-9; t += 1.0)
                b.hit(bar + t, note::RideBell, pulseVelocity(r, t), 3);
        }
        if (c & Skank) {
            for (double t = 0.5; t < r.barBeats() - 1e-9; t += 1.0)
                b.hit(bar + t, note::HatClosed, 66, 3);
            for (double t : {1.0, 3.0})
                b.hit(bar + t, note::Clap, 98);
        }
        if (c & KaLine)
            for (double t = 0.0; t < r.barBeats() - 1e-9; t += r.gridBeats())
                if (!onStroke(strokes, bar + t))
                    b.hit(bar + t, note::Ka, pulseVelocity(r, t) - 30, 3);
    }
}

std::string customsOf(unsigned c) {
    static const std::pair<unsigned, const char*> names[] = {
        {ClapsOnTeks, "claps on the teks"},
        {ClapsOnPulses, "claps on the pulses"},
        {FrameDoums, "frame-drum doums"},
        {Clave, "clave and bell"},
        {FeetOnPulses, "stamped pulses"},
        {Skank, "skank and claps"},
        {KaLine, "ka line"},
        {TomLed, "tom-led strokes"},
        {Procession, "doholla, zills and claps"}};
    std::string out;
    // Names come out in table order, each with a leading comma, so the result appends straight
    // onto a style string.
    for (const auto& [bit, name] : names)
        if (c & bit)
            out += std::string(", ") + name;
    return out;
}

// Describes the first voicing, the answering one if different, the time keeping, and only the
// ghost, roll, slap and custom additions; pickups and crashes leave the text unchanged.
std::string styleOf(const RhythmDef& r, const Recipe& recipe) {
    std::string s = voicing(recipe.first).name;
    if (recipe.second != recipe.first)
        s += std::string(", answered by ") + voicing(recipe.second).name;
    if (recipe.time != Tk::None)
        s += std::string(", ") + timeName(recipe.time);
    if (recipe.adds & Ghosts)
        s += ", ka strokes";
    if (recipe.adds & Rolls)
        s += ", rolls";
    if (recipe.adds & Slaps)
        s += ", slaps";
    if (recipe.adds & Customs)
        s += customsOf(r.customs);
    return s;
}

ComposedPattern variation(const RhythmDef& r, const Recipe& recipe, const std::string& form,
                          int slot) {
    // The seed joins the rhythm name, the recipe slot and the form, so the same recipe on another
    // form or rhythm draws different random choices, while a rerun reproduces the same pattern.
    PatternBuilder b(r, r.cycleBeats(),
                     Random::hash(r.name + "/variation/" + std::to_string(slot) + "/" + form));
    std::vector<Stroke> strokes = formStrokes(formNamed(r, form));
    // half is computed only when there is an answer to place, by a second voicing or by the Answer
    // bit; otherwise 0 sends every stroke to the second voicing, which then equals the first.
    double half =
        (recipe.first != recipe.second || (recipe.adds & Answer)) ? halfOf(r, b.lengthBeats) : 0.0;
    const Voicing& second = voicing(recipe.second);
    addStrokes(b, strokes, voicing(recipe.first), second, half);
    addTime(b, recipe.time);
    // With Answer, ghosts and rolls start at the answer point; without it they cover the whole
    // cycle.
    double from = (recipe.adds & Answer) ? half : 0.0;
    // Ghosts and slaps are voiced by the second voicing even when the first differs.
    if (recipe.adds & Ghosts)
        addGhosts(b, strokes, second, from, 0.55);
    if (recipe.adds & Rolls)
        addRolls(b, strokes, from);
    if (recipe.adds & Slaps)
        addSlaps(b, strokes, second);
    if (recipe.adds & Pickups)
        addPickups(b, strokes);
    if (recipe.adds & CrashOne) {
        b.hit(0.0, note::Crash, 110);
        // The splash marks the cycle's middle whether or not the recipe sets Answer.
        b.hit(halfOf(r, b.lengthBeats), note::Splash, 92);
    }
    if (recipe.adds & CrashTwo) {
        b.hit(0.0, note::Crash2, 110);
        b.hit(halfOf(r, b.lengthBeats), note::China, 96);
    }
    if (recipe.adds & Customs)
        addCustoms(b, strokes);
    return b.finish(form, styleOf(r, recipe));
}

double density(const ComposedPattern& p) {
    // Hits per beat, e.g. 48 hits over an 8-beat cycle give 6.
    return double(p.hits.size()) / p.lengthBeats;
}

std::vector<std::string> formNames(const RhythmDef& r) {
    // The skeleton always comes first, followed by the variants in the rhythm's order;
    // composeVariations relies on indices from 1 being variants.
    std::vector<std::string> out{kSkeletonForm};
    for (const Variant& v : r.variants)
        out.push_back(v.name);
    return out;
}

std::vector<ComposedPattern> composeVariations(const RhythmDef& r) {
    // The plain pattern is composed first and counted in chosen, so every later recipe must also
    // differ from it.
    ComposedPattern plain = variation(r, kPlain, kSkeletonForm, kPlainVariation);
    std::vector<ComposedPattern> chosen{plain};
    std::vector<std::string> forms = formNames(r);
    std::size_t variantTurn = 0;
    const std::vector<Recipe>& list = recipes();
    // Stops once chosen, the plain one included, reaches kVariations, or when the recipes run out;
    // fewer patterns result if too many recipes overlap.
    for (std::size_t i = 0; i < list.size() && chosen.size() < std::size_t(kVariations); ++i) {
        // Every third recipe plays a variant, taking the variants in turn.
        std::vector<std::string> order;
        if (i % 3 == 1 && forms.size() > 1)
            order.push_back(forms[1 + variantTurn++ % (forms.size() - 1)]);
        // The remaining forms follow in their usual order as fallbacks for the same recipe.
        for (const std::string& f : forms)
            if (std::find(order.begin(), order.end(), f) == order.end())
                order.push_back(f);
        for (const std::string& f : order) {
            // The recipe's index is the seed slot, so a recipe keeps its randomness even when
            // earlier ones are skipped.
            ComposedPattern p = variation(r, list[i], f, int(i));
            bool distinct = true;
            for (const ComposedPattern& c : chosen)
                distinct &= overlap(p, c) <= 0.7;
            if (distinct) {
                chosen.push_back(std::move(p));
                break;
            }
        }
    }
    std::vector<ComposedPattern> others(chosen.begin() + 1, chosen.end());
    // The stable sort keeps recipe order among patterns of equal density.
    std::stable_sort(
        others.begin(), others.end(),
        [](const ComposedPattern& a, const ComposedPattern& b) { return density(a) < density(b); });
    // The plain pattern goes back in at kPlainVariation, or at the end when fewer patterns were
    // kept.
    others.insert(others.begin() +
                      std::min<std::ptrdiff_t>(kPlainVariation, std::ptrdiff_t(others.size())),
                  plain);
    return others;
}

} // namespace

std::vector<Stroke> formStrokes(const std::vector<Segment>& form) {
    std::vector<Stroke> out;
    double beat = 0.0;
    // Rests advance the beat like strokes: a segment of step 0.5 reading "D-T" gives D at 0 and T
    // at 1.0, and a later segment continues from where the earlier one ended.
    for (const Segment& seg : form)
        for (char c : seg.strokes) {
            if (c != '-')
                out.push_back({beat, c});
            beat += seg.step;
        }
    return out;
}

const std::vector<Segment>& formNamed(const RhythmDef& r, const std::string& name) {
    // Any name that is not a variant, kSkeletonForm included, yields the skeleton; the returned
    // reference lives in the rhythm, which must outlive it.
    for (const Variant& v : r.variants)
        if (v.name == name)
            return v.strokes;
    return r.skeleton;
}

double overlap(const ComposedPattern& a, const ComposedPattern& b) {
    auto events = [](const ComposedPattern& p) {
        std::set<std::pair<long, int>> out;
        // Beats are rounded to 1/960 beat and velocities are ignored, so two hits of one note in
        // the same tick count once.
        for (const Hit& h : p.hits)
            out.insert({std::lround(h.beat * 960.0), h.note});
        return out;
    };
    std::set<std::pair<long, int>> ea = events(a), eb = events(b);
    std::size_t common = 0;
    for (const auto& e : ea)
        common += eb.count(e);
    std::size_t larger = std::max(ea.size(), eb.size());
    // Two empty patterns count as identical; e.g. 10 and 8 events with 6 shared give 6 / 10 = 0.6.
    return larger ? double(common) / double(larger) : 1.0;
}

ComposedRhythm compose(const RhythmDef& r) {
    ComposedRhythm out;
    out.variations = composeVariations(r);
    // Fills are made in variation order, each seeing the fills already composed.
    for (int i = 0; i < int(out.variations.size()); ++i)
        out.fills.push_back(composeFill(r, out.variations[std::size_t(i)], i, out.fills));
    return out;
}

} // namespace bz::datagen
