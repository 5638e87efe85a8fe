#pragma once
// A Standard MIDI File read whole into one time-ordered list of channel
// messages, for sending through a plug-in's MIDI input. Each message keeps
// its position in beats and, by the file's tempo map, in seconds.
#include <cstdint>
#include <string>
#include <vector>

namespace bz::render {

struct MidiMessageAt {
    double beat = 0.0;    // quarter notes from the start (ticks / division)
    double seconds = 0.0; // by the file's tempo map
    int track = 0;        // 0-based track chunk
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

class MidiSequence {
  public:
    // Reads the file; raises RenderError naming the file for anything that
    // is not a readable Standard MIDI File. Any thread.
    static MidiSequence read(const std::string& path);
    // The same from bytes in memory; `name` appears in error messages.
    static MidiSequence parse(const std::vector<std::uint8_t>& bytes, const std::string& name);

    const std::vector<MidiMessageAt>& messages() const { return messages_; }
    // End of the longest track.
    double lengthBeats() const { return lengthBeats_; }
    double lengthSeconds() const { return lengthSeconds_; }
    // Time division by SMPTE frames: the file has no beats, only seconds.
    bool timecode() const { return timecode_; }
    // The last time signature in the file; 4/4 when it has none.
    int numerator() const { return numerator_; }
    int denominator() const { return denominator_; }
    int trackCount() const { return trackCount_; }

  private:
    std::vector<MidiMessageAt> messages_;
    double lengthBeats_ = 0.0;
    double lengthSeconds_ = 0.0;
    bool timecode_ = false;
    int numerator_ = 4;
    int denominator_ = 4;
    int trackCount_ = 0;
};

} // namespace bz::render
