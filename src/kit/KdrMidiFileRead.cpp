#include "kit/KdrMidiFileRead.h"

#include <cmath>

namespace bz {

KdrMidiFileRead::~KdrMidiFileRead() = default;

void KdrMidiFileRead::onHeader(std::uint16_t, std::uint16_t, std::uint16_t division) {
    // Without ticks per quarter note no event has a position.
    if (division == 0)
        throw midi_error::kHeaderLength;
    division_ = division;
}

void KdrMidiFileRead::onTrack(bool end, int trackNumber, std::uint32_t) {
    if (!end) {
        largestBeat_ = 0.0;
        Pattern pattern;
        pattern.track = trackNumber;
        patterns_.push_back(std::move(pattern));
        return;
    }
    if (patterns_.empty())
        return;
    Pattern& pattern = patterns_.back();
    if (pattern.events.empty()) {
        patterns_.pop_back();
        return;
    }
    const double bar = numerator_ / (denominator_ * 0.25);
    pattern.length = bar * std::ceil(largestBeat_ / bar);
}

void KdrMidiFileRead::onChannelMessage(std::uint32_t time, int type, int channel, int data1,
                                       int data2) {
    if (type != 0x90 || patterns_.empty())
        return;
    const double beat = static_cast<double>(time) / division_;
    if (largestBeat_ < beat)
        largestBeat_ = beat;
    Pattern& pattern = patterns_.back();
    pattern.channel = channel;
    pattern.events.push_back(Event{beat, data1, data2});
}

void KdrMidiFileRead::onMetaEvent(std::uint32_t, int, int type, std::uint32_t length,
                                  const std::uint8_t* data) {
    // A time signature needs its numerator and the denominator's power of
    // two; a numerator of 0 would make a bar of no length.
    if (type != 0x58 || length < 2 || data[0] == 0)
        return;
    numerator_ = data[0];
    denominator_ = std::ldexp(1.0, data[1]);
}

} // namespace bz
