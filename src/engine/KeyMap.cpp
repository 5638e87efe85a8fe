/*
 * Holds the key map's set-up and lookup code. addRule compiles a rule's state names into bits
 * through intern, then files the rule and its output in a tree of up to three levels: a 256-slot
 * status table, data-1 children, then data-2 children. On each message, findNode walks that tree
 * as deep as it goes, and applyStates and collectOutputs act on the node it returns. Nodes and
 * child arrays are only created during set-up, so lookups on the audio thread only follow existing
 * pointers.
 */
#include "engine/KeyMap.h"

#include <algorithm>
#include <stdexcept>

namespace bz::audio {

// Kinds 2 and 3 replace the note; kIncoming and any other kind value keep the incoming one.
int CompiledOutput::playedNote(int incomingNote) const {
    return (kind == OutputEntry::kNote || kind == OutputEntry::kNoteAndVelocity) ? note
                                                                                 : incomingNote;
}

int CompiledOutput::playedVelocity(int incomingVelocity) const {
    return kind == OutputEntry::kNoteAndVelocity ? velocity : incomingVelocity;
}

void FilterNode::add(const CompiledRule& rule, const CompiledOutput& output) {
    rules.push_back(rule);
    outputs.push_back(output);
}

// The 256-slot array is created on the first child, and each child on its first request. Asking
// again for the same byte returns the child that already exists.
template <typename Child> Child& FilterChildren<Child>::makeChild(std::uint8_t byte) {
    if (!slots)
        slots = std::make_unique<std::array<std::unique_ptr<Child>, 256>>();
    std::unique_ptr<Child>& slot = (*slots)[byte];
    if (!slot)
        slot = std::make_unique<Child>();
    return *slot;
}

// Both node kinds that have children are instantiated here, since makeChild is defined only in
// this file.
template class FilterChildren<Data2Filter>;
template class FilterChildren<Data1Filter>;

KeyMap::KeyMap() = default;
KeyMap::~KeyMap() = default;

// Each name keeps the bit of its first appearance in the map, so names repeated within one list or
// across rules reuse their bit.
StateSet KeyMap::intern(const std::vector<std::string>& names) {
    StateSet set = 0;
    for (const std::string& name : names) {
        auto found = std::find(stateNames.begin(), stateNames.end(), name);
        if (found == stateNames.end()) {
            // The error is thrown only when a new name would be the 65th, which keeps every shift
            // below within 0..63.
            if (stateNames.size() >= static_cast<std::size_t>(kMaxStates))
                throw std::length_error("KeyMap::addRule: too many state names : " + name);
            stateNames.push_back(name);
            found = stateNames.end() - 1;
        }
        // Example: the first names "A" and "B" get indices 0 and 1, giving the set 0b11.
        set |= StateSet{1} << (found - stateNames.begin());
    }
    return set;
}

void KeyMap::addRule(const InputRule& rule, const OutputEntry& output) {
    if (rule.depth < 1 || rule.depth > 3)
        return;
    // Intern every name first, so that a failure leaves the tree unchanged.
    CompiledRule compiledRule;
    compiledRule.set = intern(rule.statesToSet);
    compiledRule.clear = intern(rule.statesToClear);
    CompiledOutput compiledOutput;
    compiledOutput.conditions = intern(output.conditions);
    compiledOutput.kind = output.kind;
    compiledOutput.swallow = output.swallow != 0;
    compiledOutput.note = output.note;
    compiledOutput.velocity = output.velocity;

    // The table is indexed by the status byte exactly as the rule gives it.
    std::unique_ptr<StatusFilter>& slot = statusTable[rule.status];
    if (!slot)
        slot = std::make_unique<StatusFilter>();
    FilterNode* node = slot.get();
    // Depth 1 keeps the rule on the status node, depth 2 moves it to the data-1 child, and depth 3
    // moves it on to that child's data-2 child.
    if (rule.depth >= 2) {
        Data1Filter& data1 = slot->makeChild(rule.data1);
        node = &data1;
        if (rule.depth == 3)
            node = &data1.makeChild(rule.data2);
    }
    node->add(compiledRule, compiledOutput);
}

// Only the deepest node reached counts, so the rules on the nodes above it are skipped. Example:
// with a depth-2 rule for note 42 and no data-2 children, the message (0x90, 42, 100) returns the
// data-1 node.
const FilterNode* KeyMap::findNode(std::uint8_t status, std::uint8_t data1,
                                   std::uint8_t data2) const {
    const StatusFilter* statusNode = statusTable[status].get();
    if (statusNode == nullptr)
        return nullptr;
    const Data1Filter* data1Node = statusNode->child(data1);
    if (data1Node == nullptr)
        return statusNode;
    const Data2Filter* data2Node = data1Node->child(data2);
    if (data2Node == nullptr)
        return data1Node;
    return data2Node;
}

void KeyMap::applyStates(const FilterNode& node) {
    for (const CompiledRule& rule : node.getRules()) {
        // Setting comes before clearing, so a state named in both lists of one rule ends up
        // inactive, and a later rule overrides an earlier one.
        activeStates |= rule.set;
        activeStates &= ~rule.clear;
    }
}

bool KeyMap::isActive(const std::string& name) const {
    const auto found = std::find(stateNames.begin(), stateNames.end(), name);
    return found != stateNames.end() && (activeStates >> (found - stateNames.begin()) & 1) != 0;
}

} // namespace bz::audio
