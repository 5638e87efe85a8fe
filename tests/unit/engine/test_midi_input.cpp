/*
 * Tests the MIDI input stage, which hands note-ons and sustain changes to a host. A RecordingHost
 * captures each call so the tests can compare it with the expected note list. The key map chosen
 * by kMapping rewrites notes, and its named states, driven by the foot controller, persist across
 * map switches. KeyMap's rule tree and state set are also tested directly, without MidiInput.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "audio/PluginAudioData.h"
#include "engine/MidiInput.h"

namespace bz::audio::test {
namespace {

// Fields follow noteOn's argument order. Defaulted equality lets whole note vectors be compared in
// EXPECT_EQ.
struct Note {
    int channel, note, velocity, offset;
    bool operator==(const Note&) const = default;
};

// GoogleTest uses PrintTo to show a Note readably when an expectation fails.
void PrintTo(const Note& n, std::ostream* os) {
    *os << "{ch " << n.channel << " note " << n.note << " vel " << n.velocity << " @" << n.offset
        << "}";
}

class RecordingHost : public MidiInput::Host {
  public:
    void noteOn(int channel, int note, int velocity, int offset) override {
        notes.push_back({channel, note, velocity, offset});
    }
    void onSustainChanged(bool down) override { pedal.push_back(down); }
    std::vector<Note> notes;
    std::vector<bool> pedal;
};

// delta arrives at the host as the note's offset within the block; a delta of 5 becomes offset 5.
struct Message {
    int delta;
    std::uint8_t status, data1, data2;
};

class MidiInputTest : public ::testing::Test {
  protected:
    void send(const std::vector<Message>& messages) {
        for (const Message& m : messages)
            input.processEvent(m.delta, m.status, m.data1, m.data2);
    }
    void setMapping(int map) { params.setValue(kMapping, static_cast<float>(map)); }

    PluginAudioData params;
    RecordingHost host;
    // input is built from host and params, which are declared above it and so constructed first.
    MidiInput input{host, params};
};

TEST_F(MidiInputTest, KeyMapsTranslateNotes) {
    struct Case {
        const char* name;
        int mapping;
        std::vector<Message> messages;
        std::vector<Note> expected;
    };
    // Under map 1, hi-hat pads 22, 26, 42 and 46 all become 46 until the foot controller (CC 4)
    // says otherwise. A value of 63 or less opens (46), and 64 or more closes (42). A CC 4 on
    // channel 6 also acts on a note on channel 4. Note 40 becomes 38, and 36 is unmapped and
    // passes through.
    const Case cases[] = {
        {"map 0 passes through", 0, {{5, 0x90, 42, 90}}, {{0, 42, 90, 5}}},
        {"map 0 keeps the channel", 0, {{0, 0x99, 40, 64}}, {{9, 40, 64, 0}}},
        {"map 1 hi-hat pads before any foot controller: PedalOff",
         1,
         {{0, 0x90, 22, 70}, {0, 0x90, 26, 71}, {0, 0x90, 42, 72}, {0, 0x90, 46, 73}},
         {{0, 46, 70, 0}, {0, 46, 71, 0}, {0, 46, 72, 0}, {0, 46, 73, 0}}},
        {"pedal closed", 1, {{0, 0xB0, 4, 100}, {3, 0x90, 26, 80}}, {{0, 42, 80, 3}}},
        {"pedal open", 1, {{0, 0xB0, 4, 10}, {0, 0x90, 26, 80}}, {{0, 46, 80, 0}}},
        {"pedal boundaries",
         1,
         {{0, 0xB0, 4, 63}, {0, 0x90, 42, 1}, {0, 0xB0, 4, 64}, {0, 0x90, 46, 2}},
         {{0, 46, 1, 0}, {0, 42, 2, 0}}},
        {"foot controller on any channel",
         1,
         {{0, 0xB5, 4, 127}, {0, 0x93, 22, 50}},
         {{3, 42, 50, 0}}},
        {"snare rim pad", 1, {{0, 0x90, 40, 77}}, {{0, 38, 77, 0}}},
        {"unmapped note passes", 1, {{0, 0x90, 36, 77}}, {{0, 36, 77, 0}}},
        {"other mapped notes",
         1,
         {{0, 0x90, 27, 1}, {0, 0x90, 33, 2}, {0, 0x90, 57, 3}, {0, 0x90, 58, 4}},
         {{0, 41, 1, 0}, {0, 56, 2, 0}, {0, 52, 3, 0}, {0, 41, 4, 0}}},
        {"velocity 0 and note-off ignored", 1, {{0, 0x90, 40, 0}, {0, 0x80, 40, 64}}, {}},
        {"other statuses ignored", 0, {{0, 0xE0, 0, 64}, {0, 0xC0, 5, 0}, {0, 0xA0, 40, 9}}, {}},
        {"controllers play nothing", 1, {{0, 0xB0, 4, 100}, {0, 0xB0, 7, 100}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new MidiInput per case keeps map states from leaking between cases. The host is
        // shared, so its notes are cleared by hand.
        MidiInput fresh(host, params);
        host.notes.clear();
        setMapping(c.mapping);
        for (const Message& m : c.messages)
            fresh.processEvent(m.delta, m.status, m.data1, m.data2);
        EXPECT_EQ(host.notes, c.expected);
    }
}

TEST_F(MidiInputTest, MapStatesSurviveAMappingSwitch) {
    setMapping(1);
    send({{0, 0xB0, 4, 100}});
    setMapping(0);
    // Map 0 has no rules, so this CC 4 value of 10 leaves map 1's closed state alone, and note 26
    // passes through unchanged. Back under map 1, note 26 becomes 42.
    send({{0, 0xB0, 4, 10}, {0, 0x90, 26, 80}}); // map 0 has no rules
    setMapping(1);
    send({{0, 0x90, 26, 80}});
    EXPECT_EQ(host.notes, (std::vector<Note>{{0, 26, 80, 0}, {0, 42, 80, 0}}));
    EXPECT_TRUE(input.getMap(1).isActive("PedalOn"));
    EXPECT_FALSE(input.getMap(1).isActive("PedalOff"));
}

// Only 127 puts the pedal down and only values below 64 lift it. Values from 64 to 126 change
// nothing, and the host hears only real changes: one down, then one up.
TEST_F(MidiInputTest, SustainPedalGoesDownAt127AndUpBelow64) {
    send({{0, 0xB0, 64, 100}});
    EXPECT_FALSE(input.isSustainDown());
    send({{0, 0xB0, 64, 127}});
    EXPECT_TRUE(input.isSustainDown());
    send({{0, 0xB0, 64, 100}, {0, 0xB0, 64, 127}}); // half pedal, repeat: no change
    EXPECT_TRUE(input.isSustainDown());
    send({{0, 0xB0, 64, 0}});
    EXPECT_FALSE(input.isSustainDown());
    send({{0, 0xB0, 64, 0}}); // already up
    EXPECT_EQ(host.pedal, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.notes.empty());
}

// A depth-1 rule matches on status only, and a depth-3 rule matches status, data1 and data2.
// findNode returns the deepest node on the path, and collectOutputs runs only that node's own
// outputs and returns how many there were.
TEST(KeyMapTest, RulesLandAtTheirDepthAndTheDeepestNodeWins) {
    KeyMap map;
    InputRule rule;
    OutputEntry output;
    output.kind = OutputEntry::kNoteAndVelocity;

    // A depth-0 rule is dropped, so no node exists for it.
    rule.depth = 0; // ignored
    map.addRule(rule, output);
    EXPECT_EQ(map.findNode(0x90, 1, 1), nullptr);

    rule.depth = 1;
    rule.status = 0x90;
    output.note = 10;
    output.velocity = 11;
    map.addRule(rule, output);
    rule.depth = 3;
    rule.data1 = 60;
    rule.data2 = 100;
    output.note = 20;
    map.addRule(rule, output);

    const FilterNode* any = map.findNode(0x90, 61, 100);
    const FilterNode* mid = map.findNode(0x90, 60, 99); // data-1 node, no rules of its own
    const FilterNode* deep = map.findNode(0x90, 60, 100);
    ASSERT_TRUE(any && mid && deep);
    std::vector<int> played;
    auto collect = [&](const FilterNode* node) {
        played.clear();
        return map.collectOutputs(*node, [&](const CompiledOutput& o) {
            // Packs note·1000 + velocity, so note 10 at velocity 11 reads 10011.
            played.push_back(o.playedNote(0) * 1000 + o.playedVelocity(0));
        });
    };
    EXPECT_EQ(collect(any), 1);
    EXPECT_EQ(played, std::vector<int>{10011});
    EXPECT_EQ(collect(mid), 0);
    EXPECT_EQ(collect(deep), 1);
    EXPECT_EQ(played, std::vector<int>{20011});
}

// States in statesToSet are set before statesToClear is applied, so B ends inactive. Names the map
// has never seen read as inactive.
TEST(KeyMapTest, StatesAreSetThenClearedAndTooManyNamesAreRefused) {
    KeyMap map;
    InputRule rule;
    rule.depth = 1;
    rule.status = 0xB0;
    rule.statesToSet = {"A", "B"};
    rule.statesToClear = {"B"};
    map.addRule(rule, OutputEntry{});
    map.applyStates(*map.findNode(0xB0, 0, 0));
    EXPECT_TRUE(map.isActive("A"));
    EXPECT_FALSE(map.isActive("B"));
    EXPECT_FALSE(map.isActive("unknown"));

    InputRule many;
    many.depth = 1;
    for (int i = 0; i < KeyMap::kMaxStates; ++i)
        many.statesToSet.push_back(std::string("S").append(std::to_string(i)));
    // A rule naming kMaxStates states, added to a map that already knows A and B, is refused with
    // std::length_error.
    EXPECT_THROW(map.addRule(many, OutputEntry{}), std::length_error);
}

} // namespace
} // namespace bz::audio::test
