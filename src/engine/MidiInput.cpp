/*
 * Turns incoming MIDI note-on and controller messages into host calls, through one of two key
 * maps. Map 0 is left empty, so it passes everything through; map 1 is the drum-kit map built in
 * the constructor. The Mapping parameter is read on every event. Hi-hat foot-controller messages
 * switch the PedalOn/PedalOff states, and those states decide which hi-hat note a pad plays.
 * Sustain-controller changes go to the host as edges.
 */
#include "engine/MidiInput.h"

#include "audio/AudioData.h"
#include "audio/ParamIndex.h"

namespace bz::audio {

namespace {

constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kSustainController = 64;
constexpr std::uint8_t kHiHatFootController = 4;

} // namespace

MidiInput::MidiInput(Host& host, const AudioData& params) : host(host), params(params) {
    buildDrumKitMap(maps[1]);
}

void MidiInput::buildDrumKitMap(KeyMap& map) {
    struct NoteRule {
        std::uint8_t incoming;
        const char* condition; // null: none
        std::uint8_t played;
    };
    // Each hi-hat pad has two rules: PedalOff plays 46 and PedalOn plays 42. The other entries
    // remap unconditionally.
    static const NoteRule noteRules[] = {
        {22, "PedalOff", 46}, {22, "PedalOn", 42}, {26, "PedalOff", 46}, {26, "PedalOn", 42},
        {27, nullptr, 41},    {28, nullptr, 41},   {33, nullptr, 56},    {34, nullptr, 56},
        {39, nullptr, 41},    {40, nullptr, 38},   {42, "PedalOff", 46}, {42, "PedalOn", 42},
        {46, "PedalOff", 46}, {46, "PedalOn", 42}, {57, nullptr, 52},    {58, nullptr, 41},
    };
    for (const NoteRule& entry : noteRules) {
        InputRule rule;
        // Depth 2 keys the rule on the note only, so it matches every velocity.
        rule.depth = 2;
        rule.status = kNoteOn;
        rule.data1 = entry.incoming;
        OutputEntry output;
        // kNote plays the entry's note with the incoming velocity.
        output.kind = OutputEntry::kNote;
        output.status = kNoteOn;
        output.note = entry.played;
        if (entry.condition != nullptr)
            output.conditions.push_back(entry.condition);
        map.addRule(rule, output);
    }
    // There is one depth-3 rule per controller value. Values 64 to 127 set PedalOn and clear
    // PedalOff, and lower values do the reverse.
    for (int value = 0; value < 128; ++value) {
        const bool down = value >= 64;
        InputRule rule;
        rule.depth = 3;
        rule.status = kControlChange;
        rule.data1 = kHiHatFootController;
        rule.data2 = static_cast<std::uint8_t>(value);
        rule.statesToSet.push_back(down ? "PedalOn" : "PedalOff");
        rule.statesToClear.push_back(down ? "PedalOff" : "PedalOn");
        OutputEntry output;
        // The output is swallowed and has no conditions, so it always counts as collected but
        // never plays.
        output.swallow = 1;
        output.status = kControlChange;
        map.addRule(rule, output);
    }
    // The hi-hat pads sound before the foot controller first moves.
    map.activate({"PedalOff"});
}

KeyMap& MidiInput::currentMap() {
    // Read for every event; anything but map 1 is the pass-through map.
    return maps[params.getInt(kMapping) == 1 ? 1 : 0];
}

void MidiInput::processEvent(int deltaFrames, std::uint8_t status, std::uint8_t data1,
                             std::uint8_t data2) {
    // Rules are looked up under the plain kNoteOn and kControlChange bytes, so they apply on every
    // channel, while the channel is still passed on to the host.
    const std::uint8_t kind = status & 0xF0;
    const int channel = status & 0x0F;
    if (kind == kNoteOn) {
        if (data2 == 0)
            return; // no note-off handling
        KeyMap& map = currentMap();
        int produced = 0;
        if (const FilterNode* node = map.findNode(kNoteOn, data1, data2)) {
            map.applyStates(*node);
            produced = map.collectOutputs(*node, [&](const CompiledOutput& output) {
                if (!output.swallow)
                    host.noteOn(channel, output.playedNote(data1), output.playedVelocity(data2),
                                deltaFrames);
            });
        }
        // The incoming note is played as is only when no node or no output matched. Example: with
        // PedalOn active, note 46 at velocity 90 plays 42 at 90 and nothing else.
        if (produced == 0)
            host.noteOn(channel, data1, data2, deltaFrames);
    } else if (kind == kControlChange) {
        KeyMap& map = currentMap();
        if (const FilterNode* node = map.findNode(kControlChange, data1, data2)) {
            map.applyStates(*node);
            map.collectOutputs(*node, [](const CompiledOutput&) {}); // controllers play no notes
        }
        if (data1 == kSustainController) {
            const int value = data2 & 0x7F;
            // Pressing is reported only at exactly 127 and releasing only below 64, so values 64
            // to 126 leave the state as it was. Each change is reported once.
            if (value == 127 && !sustainDown) {
                sustainDown = true;
                host.onSustainChanged(true);
            } else if (value < 64 && sustainDown) {
                sustainDown = false;
                host.onSustainChanged(false);
            }
        }
    }
}

} // namespace bz::audio
