#pragma once
// Standard MIDI File writing: tracks of timed events, written as format 0
// or 1 with running status left out (every event carries its status byte).
#include <cstdint>
#include <string>
#include <vector>

namespace bz::datagen {

class MidiTrack {
  public:
    // `channel` 0..15; the note-off follows `length` ticks after the note-on.
    void addNote(std::uint32_t tick, int channel, int note, int velocity, std::uint32_t length);
    void addMeta(std::uint32_t tick, int type, std::vector<std::uint8_t> data);
    void addTimeSignature(int numerator, int denominator);
    void addTempo(double bpm);
    void addName(const std::string& name);
    // The end-of-track event lies at `tick` (or after the last event, if later).
    void setEnd(std::uint32_t tick) { end = tick; }

    std::vector<std::uint8_t> bytes() const;

  private:
    struct Event {
        std::uint32_t tick;
        int order; // at equal ticks: meta 0, note-off 1, note-on 2
        std::vector<std::uint8_t> data;
    };
    std::vector<Event> events;
    std::uint32_t end = 0;
};

// Raises std::runtime_error naming the file when it cannot be written.
void writeMidiFile(const std::string& path, int format, int division,
                   const std::vector<MidiTrack>& tracks);

} // namespace bz::datagen
