#pragma once
// Reads one rhythm file into patterns: every track with note-ons becomes a
// Pattern whose events are its note-ons and whose length is rounded up to
// whole bars of the time signature in force.
#include "kit/MidiFileRead.h"
#include "kit/Rhythm.h"

#include <cstdint>
#include <vector>

namespace bz {

class KdrMidiFileRead : public MidiFileRead {
  public:
    using MidiFileRead::MidiFileRead;
    ~KdrMidiFileRead() override;

    // After read(): the patterns in track order and the time signature as it
    // stands at the end of the file (4/4 when the file sets none).
    const std::vector<Pattern>& patterns() const { return patterns_; }
    std::vector<Pattern>& patterns() { return patterns_; }
    double numerator() const { return numerator_; }
    double denominator() const { return denominator_; }
    std::uint16_t division() const { return division_; }

  protected:
    void onHeader(std::uint16_t format, std::uint16_t trackCount, std::uint16_t division) override;
    void onTrack(bool end, int trackNumber, std::uint32_t value) override;
    void onChannelMessage(std::uint32_t time, int type, int channel, int data1, int data2) override;
    void onMetaEvent(std::uint32_t time, int status, int type, std::uint32_t length,
                     const std::uint8_t* data) override;

  private:
    std::uint16_t division_ = 0; // ticks per quarter note
    double largestBeat_ = 0.0;   // of the current track's note-ons
    std::vector<Pattern> patterns_;
    // The Standard MIDI File default until a time signature is read.
    double numerator_ = 4.0;
    double denominator_ = 4.0;
};

} // namespace bz
