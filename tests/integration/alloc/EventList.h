/*
 * Builds a VstEvents block that effProcessEvents can take as is. `midi` holds one VstMidiEvent per
 * message, and `storage` holds the VstEvents header followed by pointer slots, each aimed at one
 * entry of `midi`. Both vectors are sized once in the constructor and never resized, so those
 * pointers stay valid for the object's whole life.
 */
#pragma once
// A ready event list for effProcessEvents, built before counting starts.
#include "integration/enginehost/EngineHostFixture.h"

#include <vector>

namespace bz::test {

struct EventList {
    explicit EventList(const std::vector<bz::host::MidiMessage>& messages)
        : midi(messages.size()), storage(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*)) {
        auto* events = reinterpret_cast<VstEvents*>(storage.data());
        // numEvents equals the message count, so an empty message list gives a valid list of zero
        // events.
        events->numEvents = static_cast<std::int32_t>(messages.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            midi[i] = VstMidiEvent{};
            midi[i].type = kVstMidiType;
            midi[i].byteSize = sizeof(VstMidiEvent);
            midi[i].deltaFrames = messages[i].deltaFrames;
            midi[i].midiData[0] = static_cast<char>(messages[i].status);
            midi[i].midiData[1] = static_cast<char>(messages[i].data1);
            midi[i].midiData[2] = static_cast<char>(messages[i].data2);
            events->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        }
    }
    // The list points into itself.
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    VstEvents* get() { return reinterpret_cast<VstEvents*>(storage.data()); }

    std::vector<VstMidiEvent> midi;
    std::vector<unsigned char> storage;
};

} // namespace bz::test
