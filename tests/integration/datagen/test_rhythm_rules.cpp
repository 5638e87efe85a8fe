// What a player of these rhythms expects of the rhythm files, checked on the
// files as the plug-in reads them: the bundle's data folder when the build
// generated it, otherwise a folder written here by the same generator.
// KDR_RHYTHM_FOLDER names another data folder to check instead (its
// variation forms are taken to be the generator's).
#include "BundleFixture.h"
#include "Composer.h"
#include "RhythmFiles.h"
#include "kit/RhythmCatalogue.h"
#include "kit/RhythmLoader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace bz::datagen;
namespace fs = std::filesystem;

// Beats to ticks at 960 per beat, rounded: 0.5 gives 480, 1/3 gives 320. Comparing ticks lets
// beats that differ only by floating-point rounding match.
long tick(double beat) {
    return std::lround(beat * 960.0);
}

// The sounds that carry the strokes. Notes only the "+" kits map are left
// out: a plain kit must still play every stroke.
const std::set<int> kDoumNotes{note::Kick, note::Doum, note::DefDoum, note::FloorLow,
                               note::FloorHigh};
const std::set<int> kTekNotes{note::Snare,      note::SideStick, note::Rimshot, note::Tek,
                              note::Slap,       note::DefTek,    note::RiqTek,  note::Clap,
                              note::TomHighMid, note::TomHigh};
// A ka may land on the ka or on three sounds that also count as teks.
const std::set<int> kKaNotes{note::Ka, note::Snare, note::TomHigh, note::RiqTek};
// Every note that plays a stroke of the form, "+" sounds included.
const std::set<int> kStrokeNotes{
    note::Kick,      note::Snare,  note::SideStick,   note::Rimshot,    note::Doum,
    note::Tek,       note::Ka,     note::Slap,        note::Roll,       note::DefDoum,
    note::DefTek,    note::Bendir, note::DohollaDoum, note::DohollaTek, note::Clap,
    note::ClapGroup, note::RiqTek};
// Time keeping: hi-hat, ride, riq and zills.
const std::map<int, int> kTimeFamily{{note::HatClosed, 0}, {note::HatOpen, 0},  {note::HatPedal, 0},
                                     {note::Ride, 1},      {note::RideBell, 1}, {note::Riq, 2},
                                     {note::Zills, 3}};
// Crash-type notes, which a fill may not add after its first change.
const std::set<int> kCrashes{note::Crash, note::Crash2, note::China, note::Splash};

// Loads every rhythm file once per suite into files: from KDR_RHYTHM_FOLDER when set, else from
// the bundle when its data folder holds 100.mid, else from a temporary folder filled by
// writeRhythmFiles. TearDownTestSuite deletes both the files and the folder.
class RhythmFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fs::path bundle = bundletest::kBundle;
        std::string folder = bundle.string();
        if (const char* other = std::getenv("KDR_RHYTHM_FOLDER"))
            folder = other;
        else if (!fs::exists(bundle / "data" / "100.mid")) {
            temp = new kdrtest::TempFolder("kdr-rhythms-");
            // The files go under data, as in the bundle, because loadRhythms is given the parent
            // folder.
            fs::create_directories(fs::path(temp->path()) / "data");
            writeRhythmFiles((fs::path(temp->path()) / "data").string());
            folder = temp->path();
        }
        files = new std::vector<bz::Rhythm>;
        bz::loadRhythms(*files, folder);
    }
    static void TearDownTestSuite() {
        delete files;
        delete temp;
        files = nullptr;
        temp = nullptr;
    }
    // Tests index file(i) alongside rhythms()[i]; a count mismatch stops each test before any
    // indexing.
    void SetUp() override { ASSERT_EQ(files->size(), rhythms().size()); }

    static const bz::Rhythm& file(std::size_t i) { return (*files)[i]; }

    static std::vector<bz::Rhythm>* files;
    static kdrtest::TempFolder* temp;
};

std::vector<bz::Rhythm>* RhythmFiles::files = nullptr;
kdrtest::TempFolder* RhythmFiles::temp = nullptr;

// Sounding hits as (tick, note) pairs; velocity-0 events are dropped, and repeats at one tick
// collapse into one.
std::set<std::pair<long, int>> events(const bz::Pattern& p) {
    std::set<std::pair<long, int>> out;
    for (const bz::Event& e : p.events)
        if (e.velocity > 0)
            out.insert({tick(e.beat), e.note});
    return out;
}

// Share of hits common to both, over the larger count: 6 in common with 10 and 8 hits gives 0.6.
double shared(const bz::Pattern& a, const bz::Pattern& b) {
    auto ea = events(a), eb = events(b);
    std::size_t common = 0;
    for (const auto& e : ea)
        common += eb.count(e);
    return double(common) / double(std::max(ea.size(), eb.size()));
}

bool hasNoteAt(const bz::Pattern& p, double beat, const std::set<int>& notes) {
    return std::any_of(p.events.begin(), p.events.end(), [&](const bz::Event& e) {
        return e.velocity > 0 && tick(e.beat) == tick(beat) && notes.count(e.note);
    });
}

TEST_F(RhythmFiles, EveryHitLiesOnTheRhythmsGrid) {
    for (std::size_t i = 0; i < rhythms().size(); ++i) {
        const RhythmDef& r = rhythms()[i];
        for (const bz::PatternGroup* group : {&file(i).variations, &file(i).fills})
            for (const bz::Pattern& p : group->patterns)
                for (const bz::Event& e : p.events) {
                    // The beat over the grid step must be whole within 1e-6: with a grid of 0.5,
                    // beat 1.5 gives 3 steps and passes, 1.25 gives 2.5 and fails. Velocity-0
                    // events are checked too.
                    double steps = e.beat / r.gridBeats();
                    EXPECT_NEAR(steps, std::round(steps), 1e-6)
                        << r.name << " track " << p.track << ": note " << e.note << " at beat "
                        << e.beat;
                }
    }
}

// Accents on the group starts, the same time-keeping figure in every group
// of a length, and a time-keeping step that fits every group: no quarter
// notes across 6/8 or 12/8, no 2+2+2+1 in a 2+2+3 bar.
TEST_F(RhythmFiles, TimeKeepingFollowsTheGrouping) {
    for (std::size_t i = 0; i < rhythms().size(); ++i) {
        const RhythmDef& r = rhythms()[i];
        std::vector<double> starts = r.groupStarts();
        for (const bz::Pattern& p : file(i).variations.patterns) {
            SCOPED_TRACE(r.name + " track " + std::to_string(p.track));
            std::map<int, std::vector<const bz::Event*>> byNote;
            // familyBeats merges a family's notes, e.g. closed, open and pedal hat, for the figure
            // checks; byNote keeps each note apart for the accent checks.
            std::map<int, std::set<double>> familyBeats;
            for (const bz::Event& e : p.events)
                if (kTimeFamily.count(e.note) && e.velocity > 0) {
                    byNote[e.note].push_back(&e);
                    familyBeats[kTimeFamily.at(e.note)].insert(e.beat);
                }
            for (const auto& [n, hits] : byNote) {
                // The open hat is left out of the accent check but still counts in its family's
                // figure.
                if (n == note::HatOpen)
                    continue;
                // 128 and 0 mean no hit has been seen; metric level 0 is taken as a group start.
                int startMin = 128, elseMax = 0;
                std::map<int, std::pair<int, int>> levelRange;
                for (const bz::Event* e : hits) {
                    int level = r.metricLevel(e->beat);
                    if (level == 0)
                        startMin = std::min(startMin, e->velocity);
                    else
                        elseMax = std::max(elseMax, e->velocity);
                    // Lowest and highest velocity per level; the first hit at a level seeds both.
                    auto [it, fresh] = levelRange.try_emplace(level, e->velocity, e->velocity);
                    it->second = {std::min(it->second.first, e->velocity),
                                  std::max(it->second.second, e->velocity)};
                }
                // Compared only when there are both group starts and other hits: the softest start
                // must beat the loudest other hit.
                if (startMin <= 127 && elseMax > 0) {
                    EXPECT_GT(startMin, elseMax)
                        << "note " << n << ": group starts not the accents";
                }
                // Hits at one level may differ by at most 12, e.g. 100 and 112 pass, 100 and 113
                // fail.
                for (const auto& [level, range] : levelRange)
                    EXPECT_LE(range.second - range.first, 12)
                        << "note " << n << ": uneven accents at level " << level;
            }
            for (const auto& [family, beats] : familyBeats) {
                // In-group offsets, per group length.
                std::map<int, std::set<std::set<long>>> shapes;
                std::map<std::pair<double, std::size_t>, std::set<long>> perGroup;
                for (double b : beats) {
                    // Start of the bar holding b; the 1e-9 keeps a beat on a bar line that
                    // computes as slightly less inside its own bar.
                    double bar = std::floor(b / r.barBeats() + 1e-9) * r.barBeats();
                    // Walks back to the last group starting at or before b's offset in the bar,
                    // assuming starts[0] is 0. With 2+2+3 eighths the starts are 0, 1, 2, so
                    // offset 2.5 lands in group 2 at in-group tick 480.
                    std::size_t g = starts.size() - 1;
                    while (b - bar < starts[g] - 1e-9)
                        --g;
                    perGroup[{bar, g}].insert(tick(b - bar - starts[g]));
                }
                // Stays at 1e9 when no group holds two hits, which skips the step check below.
                double minGap = 1e9; // the step, between hits inside one group
                for (const auto& [where, offsets] : perGroup)
                    for (auto it = offsets.begin();
                         offsets.size() > 1 && std::next(it) != offsets.end(); ++it)
                        minGap = std::min(minGap, double(*std::next(it) - *it) / 960.0);
                // Every group of every bar is visited, so a group without hits adds an empty set
                // through operator[] and differs from a filled one.
                for (double bar = 0.0; bar < p.length - 1e-9; bar += r.barBeats())
                    for (std::size_t g = 0; g < starts.size(); ++g)
                        shapes[r.grouping[g]].insert(perGroup[{bar, g}]);
                // Groups of one length must share one figure: in 2+2+3 both 2-unit groups must
                // match, and the 3-unit group is compared only with other 3-unit groups.
                for (const auto& [length, set] : shapes)
                    EXPECT_EQ(set.size(), 1u)
                        << "time keeping " << family << " differs between groups of " << length;
                if (minGap < 1e8)
                    for (int g : r.grouping) {
                        // Each group must hold a whole number of steps: 3 eighths is 1.5 beats, so
                        // a step of 0.5 fits three times, while a step of 1 gives 1.5 and fails.
                        double q = g * r.unitBeats() / minGap;
                        EXPECT_NEAR(q, std::round(q), 1e-6)
                            << "time-keeping step " << minGap << " across a group of " << g;
                    }
            }
        }
    }
}

TEST_F(RhythmFiles, VariationsAndFillsAreDistinct) {
    for (std::size_t i = 0; i < rhythms().size(); ++i)
        for (const bz::PatternGroup* group : {&file(i).variations, &file(i).fills}) {
            const auto& ps = group->patterns;
            // Every pair in one group, variations with variations and fills with fills, may share
            // at most 70% of their hits.
            for (std::size_t a = 0; a < ps.size(); ++a)
                for (std::size_t b = a + 1; b < ps.size(); ++b)
                    EXPECT_LE(shared(ps[a], ps[b]), 0.70 + 1e-9)
                        << rhythms()[i].name << ": tracks " << ps[a].track << " and "
                        << ps[b].track;
        }
}

// Every variation plays the doums and teks of its traditional form (the
// skeleton or a variant) on sounds every kit has; every variant is played.
TEST_F(RhythmFiles, EveryVariationPlaysItsTraditionalForm) {
    for (std::size_t i = 0; i < rhythms().size(); ++i) {
        const RhythmDef& r = rhythms()[i];
        // composed.variations is read by the same index as the file's patterns, so both must be in
        // the same order.
        ComposedRhythm composed = compose(r);
        std::set<std::string> used;
        for (std::size_t v = 0; v < file(i).variations.patterns.size(); ++v) {
            const bz::Pattern& p = file(i).variations.patterns[v];
            const std::string& form = composed.variations[v].form;
            used.insert(form);
            for (const Stroke& s : formStrokes(formNamed(r, form))) {
                // 'D' and 'X' need a doum sound, and every kind but 'D' and 'K' needs a tek sound,
                // so 'X' needs both and 'K' gets no sound check here.
                if (s.kind == 'D' || s.kind == 'X') {
                    EXPECT_TRUE(hasNoteAt(p, s.beat, kDoumNotes))
                        << r.name << " variation " << v + 1 << " (" << form << "): no doum at beat "
                        << s.beat;
                }
                if (s.kind != 'D' && s.kind != 'K') {
                    EXPECT_TRUE(hasNoteAt(p, s.beat, kTekNotes))
                        << r.name << " variation " << v + 1 << " (" << form << "): no tek at beat "
                        << s.beat;
                }
            }
        }
        // Every variant the rhythm defines must be the form of at least one variation.
        for (const Variant& variant : r.variants)
            EXPECT_TRUE(used.count(variant.name)) << r.name << ": " << variant.name;
    }
}

// Variation 15 is the plain traditional form: the skeleton's strokes, each
// on its kind of sound, and no other stroke.
TEST_F(RhythmFiles, VariationFifteenIsTheSkeleton) {
    for (std::size_t i = 0; i < rhythms().size(); ++i) {
        const RhythmDef& r = rhythms()[i];
        const bz::Pattern& p = file(i).variations.patterns.at(kPlainVariation);
        std::map<long, char> skeleton;
        for (const Stroke& s : formStrokes(r.skeleton))
            skeleton[tick(s.beat)] = s.kind;
        std::set<long> played;
        for (const bz::Event& e : p.events) {
            // Only stroke notes are matched; time keeping and other sounds may fall anywhere.
            if (!kStrokeNotes.count(e.note))
                continue;
            auto it = skeleton.find(tick(e.beat));
            ASSERT_NE(it, skeleton.end())
                << r.name << ": note " << e.note << " at beat " << e.beat << " is no stroke";
            // 'D' takes a doum sound, 'K' a ka sound, and any other kind a tek sound.
            const std::set<int>& kind = it->second == 'D'   ? kDoumNotes
                                        : it->second == 'K' ? kKaNotes
                                                            : kTekNotes;
            EXPECT_TRUE(kind.count(e.note))
                << r.name << ": note " << e.note << " plays the " << it->second << " at " << e.beat;
            played.insert(tick(e.beat));
        }
        // Because every played tick was found in the skeleton, equal counts mean every skeleton
        // stroke sounds.
        EXPECT_EQ(played.size(), skeleton.size()) << r.name;
    }
}

// A fill is the linked variation's last bar up to a group start, then a
// figure that leads to the next downbeat: no crash of its own, the last
// hit in the bar's last unit, hand drums only after a hand-drum variation.
TEST_F(RhythmFiles, FillsStartOnAGroupAndLeadIntoTheDownbeat) {
    for (std::size_t i = 0; i < rhythms().size(); ++i) {
        const RhythmDef& r = rhythms()[i];
        const auto& vars = file(i).variations.patterns;
        const auto& fills = file(i).fills.patterns;
        ASSERT_EQ(vars.size(), fills.size());
        double bar = r.barBeats();
        for (std::size_t f = 0; f < fills.size(); ++f) {
            SCOPED_TRACE(r.name + " fill " + std::to_string(f + 1));
            const bz::Pattern& fill = fills[f];
            const bz::Pattern& linked = vars[f];
            // The linked variation's last bar, shifted to start at 0: with a 4-beat variation and
            // a 2-beat bar, beats 2 to 4 become 0 to 2. Unlike played, it keeps velocity-0 events.
            std::set<std::pair<long, int>> groove;
            bool kitGroove = false;
            for (const bz::Event& e : linked.events) {
                // Notes 35 to 53 other than the clap count as drum-kit sounds; one of them makes
                // the variation a kit groove.
                kitGroove |= e.note >= 35 && e.note <= 53 && e.note != note::Clap;
                if (e.beat >= linked.length - bar - 1e-9)
                    groove.insert({tick(e.beat - (linked.length - bar)), e.note});
            }
            std::set<std::pair<long, int>> played = events(fill);
            // Earliest tick where fill and groove differ, in either direction; tick(bar) means
            // they never differ.
            long firstDifference = tick(bar);
            for (const auto& e : played)
                if (!groove.count(e))
                    firstDifference = std::min(firstDifference, e.first);
            for (const auto& e : groove)
                if (!played.count(e))
                    firstDifference = std::min(firstDifference, e.first);
            // A fill identical to the bar it replaces fails here.
            ASSERT_LT(firstDifference, tick(bar)) << "the fill is the variation";
            // The first change must land on a group start, e.g. beat 0, 1 or 2 in a 2+2+3 bar of
            // eighths.
            EXPECT_TRUE(r.isGroupStart(double(firstDifference) / 960.0))
                << "fill starts at beat " << firstDifference / 960.0;

            const bz::Event* last = nullptr;
            bool kitFill = false;
            for (const bz::Event& e : fill.events) {
                if (kCrashes.count(e.note)) {
                    // Crashes may only come from the copied groove, before the first change.
                    EXPECT_LT(tick(e.beat), firstDifference)
                        << "the fill's own crash at beat " << e.beat;
                }
                kitFill |= e.note >= 35 && e.note <= 53 && e.note != note::Clap;
                // Latest event by beat; on ties the later one in the list wins.
                if (!last || e.beat >= last->beat)
                    last = &e;
            }
            ASSERT_NE(last, nullptr);
            // The last event must fall in the bar's final unit, e.g. at or after beat 3 in a 7/8
            // bar of 3.5 beats with eighth units.
            EXPECT_GE(last->beat, bar - r.unitBeats() - 1e-9);
            EXPECT_GE(last->velocity, 100);
            // A variation with no kit sound must get a fill with none either.
            if (!kitGroove) {
                EXPECT_FALSE(kitFill) << "a hand-drum variation gets a kit fill";
            }
        }
    }
}

// compose must be deterministic: two calls give the same hit counts and velocities in every
// variation.
TEST(Composer, SameRhythmSameComposition) {
    for (const RhythmDef& r : rhythms()) {
        ComposedRhythm a = compose(r), b = compose(r);
        for (std::size_t v = 0; v < a.variations.size(); ++v) {
            ASSERT_EQ(a.variations[v].hits.size(), b.variations[v].hits.size()) << r.name;
            for (std::size_t h = 0; h < a.variations[v].hits.size(); ++h)
                EXPECT_EQ(a.variations[v].hits[h].velocity, b.variations[v].hits[h].velocity);
        }
    }
}

// Every sound of the "+" kits is played by some rhythm (notes that only
// repeat another note's sound, such as a second kick note, aside).
using bundletest::Bundle;

// Key maps come from the bundle's setup data, but rhythms come from KDR_RHYTHM_FOLDER when it is
// set, as in the RhythmFiles suite.
TEST_F(Bundle, EverySoundOfTheKeyMapPlaysInSomeRhythm) {
    std::vector<bz::Rhythm> rhythmFiles;
    const char* other = std::getenv("KDR_RHYTHM_FOLDER");
    bz::loadRhythms(rhythmFiles, other ? std::string(other) : bundletest::kBundle.string());
    std::set<int> used;
    // Any event counts as use, velocity 0 included.
    for (const bz::Rhythm& r : rhythmFiles)
        for (const bz::PatternGroup* group : {&r.variations, &r.fills})
            for (const bz::Pattern& p : group->patterns)
                for (const bz::Event& e : p.events)
                    used.insert(e.note);
    for (const std::string& kit : bundletest::kitNames()) {
        if (kit.back() != '+')
            continue;
        // Notes are grouped by the set of files they trigger, so of notes sharing one sound only
        // one needs to be played; notes with no channels are left out.
        std::map<std::set<std::string>, std::vector<int>> notesBySound;
        for (int n = 0; n < 128; ++n) {
            bz::ChannelList channels;
            setupData->getChannels(kit, n, channels);
            std::set<std::string> files;
            for (const auto& c : channels)
                files.insert(c->fileName);
            if (!files.empty())
                notesBySound[files].push_back(n);
        }
        for (const auto& [sound, notes] : notesBySound)
            EXPECT_TRUE(
                std::any_of(notes.begin(), notes.end(), [&](int n) { return used.count(n) != 0; }))
                << kit << ": no rhythm plays note " << notes.front();
    }
}

} // namespace
