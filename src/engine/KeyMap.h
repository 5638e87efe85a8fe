#pragma once
// A key map: a small rule engine over MIDI messages. Rules are keyed by
// status byte, first and second data byte; reaching a rule's node sets and
// clears named states, and the node's outputs apply when all their
// condition states are active.
//
// Rules are added at set-up; afterwards lookups, state changes and output
// collection neither allocate nor lock. State names are interned to bits
// when a rule is added (at most kMaxStates distinct names per map).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bz::audio {

// An input rule as written at set-up.
struct InputRule {
    std::vector<std::string> statesToSet;
    std::vector<std::string> statesToClear;
    int depth = 0; // 0 ignored; 1 status; 2 status, data 1; 3 status, both data bytes
    std::uint8_t reserved = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

// What a rule produces.
struct OutputEntry {
    enum Kind : int {
        kIncoming = 0,        // any kind but the two below: the incoming note and velocity
        kNote = 2,            // the entry's note with the incoming velocity
        kNoteAndVelocity = 3, // the entry's note and velocity
    };
    std::vector<std::string> conditions; // all must be active
    int kind = kIncoming;
    std::uint8_t swallow = 0; // non-zero: produces nothing
    std::uint8_t status = 0;  // not used when playing
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
};

using StateSet = std::uint64_t;

// The compiled forms kept in the nodes.
struct CompiledRule {
    StateSet set = 0;
    StateSet clear = 0;
};

struct CompiledOutput {
    StateSet conditions = 0;
    int kind = OutputEntry::kIncoming;
    bool swallow = false;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;

    // The note and velocity this entry plays for an incoming pair.
    int playedNote(int incomingNote) const;
    int playedVelocity(int incomingVelocity) const;
};

// The data common to the three node kinds.
class FilterNode {
  public:
    const std::vector<CompiledRule>& getRules() const { return rules; }
    const std::vector<CompiledOutput>& getOutputs() const { return outputs; }
    void add(const CompiledRule& rule, const CompiledOutput& output); // set-up

  private:
    std::vector<CompiledRule> rules;
    std::vector<CompiledOutput> outputs;
};

// 256 child slots, one per byte value, allocated on the first child.
template <typename Child> class FilterChildren {
  public:
    const Child* child(std::uint8_t byte) const { return slots ? (*slots)[byte].get() : nullptr; }
    bool hasChildren() const { return slots != nullptr; }
    Child& makeChild(std::uint8_t byte); // set-up

  private:
    std::unique_ptr<std::array<std::unique_ptr<Child>, 256>> slots;
};

class Data2Filter : public FilterNode {};

class Data1Filter : public FilterNode, public FilterChildren<Data2Filter> {};

class StatusFilter : public FilterNode, public FilterChildren<Data1Filter> {};

class KeyMap {
  public:
    static constexpr int kMaxStates = 64;

    KeyMap();
    ~KeyMap();
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;

    // Stores the rule and its output at the node the rule's depth names,
    // creating the nodes on the way; depth 0 (or any depth outside 1..3)
    // does nothing. Throws std::length_error beyond kMaxStates state names.
    // Set-up only (not while the audio thread uses the map).
    void addRule(const InputRule& rule, const OutputEntry& output);

    // Makes the named states active before any message arrives. Set-up
    // only. Throws std::length_error beyond kMaxStates state names.
    void activate(const std::vector<std::string>& names) { activeStates |= intern(names); }

    // The deepest node for a message whose table slot is `status`: the
    // status node, then its data-1 child, then that one's data-2 child, as
    // far as they exist. Null when the slot is empty. Audio thread.
    const FilterNode* findNode(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) const;

    // For each rule of the node: its states to set become active, then its
    // states to clear inactive. Audio thread.
    void applyStates(const FilterNode& node);

    // Calls `visit` (const CompiledOutput&) for each output of the node whose
    // conditions are all active, in stored order; returns how many. Audio
    // thread.
    template <typename Visit> int collectOutputs(const FilterNode& node, Visit&& visit) const {
        int collected = 0;
        for (const CompiledOutput& output : node.getOutputs()) {
            if ((output.conditions & ~activeStates) != 0)
                continue;
            ++collected;
            visit(output);
        }
        return collected;
    }

    // Whether the named state is active; unknown names are not. Not the
    // audio thread.
    bool isActive(const std::string& name) const;
    StateSet getActiveStates() const { return activeStates; } // audio thread

  private:
    StateSet intern(const std::vector<std::string>& names);

    std::array<std::unique_ptr<StatusFilter>, 256> statusTable;
    std::vector<std::string> stateNames; // bit i is stateNames[i]
    StateSet activeStates = 0;
};

} // namespace bz::audio
