/*
 * Builds Standard MIDI Files. A MidiTrack stores events with absolute ticks and a tie-break order,
 * so events can be added in any sequence. bytes() sorts them, turns the ticks into delta times,
 * appends end-of-track and wraps the result in an MTrk chunk. writeMidiFile writes the MThd
 * header, then each track's chunk in the order given.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace bz::datagen {

namespace {

// Groups are filled least significant first and emitted in reverse, with the high bit set on every
// byte except the last. For example, 200 becomes 0x81 0x48. Five groups cover 35 bits, enough for
// any 32-bit value.
void putVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = std::uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1)
        out.push_back(std::uint8_t(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

// Big-endian, as the file format requires.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

} // namespace

void MidiTrack::addNote(std::uint32_t tick, int channel, int note, int velocity,
                        std::uint32_t length) {
    // The channel is masked to four bits, so 16 wraps to 0.
    std::uint8_t ch = std::uint8_t(channel & 0x0F);
    events.push_back(
        {tick, 2, {std::uint8_t(0x90 | ch), std::uint8_t(note), std::uint8_t(velocity)}});
    // The note-off uses release velocity 64 and order 1, so when a note ends on the same tick
    // another starts, the off is written first.
    events.push_back({tick + length, 1, {std::uint8_t(0x80 | ch), std::uint8_t(note), 64}});
}

void MidiTrack::addMeta(std::uint32_t tick, int type, std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> bytes{0xFF, std::uint8_t(type)};
    putVariableLength(bytes, std::uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    events.push_back({tick, 0, std::move(bytes)});
}

void MidiTrack::addTimeSignature(int numerator, int denominator) {
    std::uint8_t power = 0;
    // The denominator is stored as a power of two (4 gives 2, 8 gives 3); a value that is not a
    // power of two rounds up, so 6 gives 3.
    while ((1 << power) < denominator)
        ++power;
    // 24 MIDI clocks per metronome click; 8 thirty-seconds per quarter.
    addMeta(0, 0x58, {std::uint8_t(numerator), power, 24, 8});
}

void MidiTrack::addTempo(double bpm) {
    // Tempo is microseconds per quarter note: 120 bpm gives 500000. Only the low 24 bits are
    // written.
    auto micros = std::uint32_t(std::lround(60000000.0 / bpm));
    addMeta(0, 0x51, {std::uint8_t(micros >> 16), std::uint8_t(micros >> 8), std::uint8_t(micros)});
}

void MidiTrack::addName(const std::string& name) {
    addMeta(0, 0x03, std::vector<std::uint8_t>(name.begin(), name.end()));
}

std::vector<std::uint8_t> MidiTrack::bytes() const {
    std::vector<Event> sorted = events;
    // A stable sort keeps insertion order among events with the same tick and order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event& e : sorted) {
        putVariableLength(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    // If the end set by setEnd lies before the last event, end-of-track follows with delta 0.
    putVariableLength(body, end > now ? end - now : 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    put32(chunk, std::uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

void writeMidiFile(const std::string& path, int format, int division,
                   const std::vector<MidiTrack>& tracks) {
    std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // Format, track count and division are each written as 16-bit big-endian values.
    for (int v : {format, int(tracks.size()), division}) {
        bytes.push_back(std::uint8_t(v >> 8));
        bytes.push_back(std::uint8_t(v));
    }
    for (const MidiTrack& track : tracks) {
        std::vector<std::uint8_t> chunk = track.bytes();
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

} // namespace bz::datagen
