#pragma once
// Live MIDI input: every short message of the host passes through one of
// two key maps, chosen by "Mapping". Map 0 ("Standard") passes notes
// through; map 1 ("V-Drums") translates an electronic kit's notes and
// follows its hi-hat foot controller (controller 4). Controller 64 is the
// sustain pedal.
#include <cstdint>

#include "engine/KeyMap.h"

namespace bz::audio {

class AudioData;

class MidiInput {
  public:
    // What the input needs from the engine that owns it.
    class Host {
      public:
        virtual void noteOn(int channel, int note, int velocity, int offset) = 0;
        // The sustain pedal went down (true) or up (false). On the way up
        // the voices choked while it was down may be released.
        virtual void onSustainChanged(bool down) = 0;

      protected:
        ~Host() = default;
    };

    static constexpr int kMapCount = 2;

    // Builds both maps (map 1 with its fixed table). Constructing thread.
    MidiInput(Host& host, const AudioData& params);
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    // One short MIDI message at `deltaFrames` in the coming block. Note-ons
    // with a velocity and control changes are acted on; everything else is
    // ignored. Audio thread.
    void processEvent(int deltaFrames, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    // The sustain pedal: down with controller 64 at 127, up again below 64.
    // Audio thread (the engine's choke reads it).
    bool isSustainDown() const { return sustainDown; }

    // Map 0 or 1, for inspection. Not the audio thread.
    const KeyMap& getMap(int index) const { return maps[index == 1 ? 1 : 0]; }

  private:
    static void buildDrumKitMap(KeyMap& map);
    KeyMap& currentMap();

    Host& host;
    const AudioData& params;
    KeyMap maps[kMapCount];
    bool sustainDown = false;
};

} // namespace bz::audio
