/*
 * Parses a Standard MIDI File into a list of channel messages sorted by tick, each with its beat
 * and second. Bytes is a bounded cursor that throws RenderError with the file's name on any
 * overrun. parse() walks each MTrk chunk, following running status. It collects channel messages,
 * tempo changes and the time signature, and skips meta events, sysex and foreign chunks. It then
 * turns ticks into beats and seconds, by SMPTE frames or through a piecewise tempo map.
 */
#include "MidiSequence.h"

#include "RenderOptions.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace bz::render {

namespace {

// Upper bounds on file size (64 MiB) and message count, so that a huge or hostile file is rejected
// instead of exhausting memory.
constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxMessages = 4u << 20;
constexpr std::uint32_t kDefaultTempo = 500000; // microseconds per quarter note

// A bounded reader over the file's bytes; every overrun is an error.
class Bytes {
  public:
    // Holds references only, so the vector and the name must outlive the reader.
    Bytes(const std::vector<std::uint8_t>& data, const std::string& name)
        : data_(data), name_(name) {}

    bool atEnd() const { return pos_ >= end_; }
    std::size_t pos() const { return pos_; }
    // Reads stop at `end`, not at the vector's end; parse() narrows this to one chunk, then widens
    // it back.
    void limit(std::size_t end) { end_ = end; }
    std::size_t size() const { return data_.size(); }

    std::uint8_t byte() {
        if (pos_ >= end_)
            fail("ends in the middle of an event");
        return data_[pos_++];
    }
    std::uint8_t peek() {
        if (pos_ >= end_)
            fail("ends in the middle of an event");
        return data_[pos_];
    }
    // Big-endian: bytes 0x00 0x01 0xE0 read with count 3 give 480.
    std::uint32_t big(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte();
        return value;
    }
    // Seven bits per byte, high bit set on every byte but the last: 0x81 0x00 gives 1, then (1 <<
    // 7) | 0 = 128.
    std::uint32_t varLen() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        fail("has a variable-length number longer than four bytes");
    }
    void skip(std::uint32_t count) {
        // Compared as end_ - pos_ so that a huge count cannot overflow pos_ + count; this relies
        // on pos_ never passing end_.
        if (count > end_ - pos_)
            fail("ends in the middle of an event");
        pos_ += count;
    }
    const std::uint8_t* at() const { return data_.data() + pos_; }

    [[noreturn]] void fail(const std::string& what) const {
        throw RenderError("MIDI file " + name_ + " " + what);
    }

  private:
    const std::vector<std::uint8_t>& data_;
    const std::string& name_;
    std::size_t pos_ = 0;
    // Initialised from data_, which is declared first and so is already bound here.
    std::size_t end_ = data_.size();
};

struct RawMessage {
    std::uint64_t tick;
    int track;
    std::size_t order;
    std::uint8_t status, data1, data2;
};

} // namespace

MidiSequence MidiSequence::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw RenderError("cannot open MIDI file " + path);
    std::vector<std::uint8_t> bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes)
        throw RenderError("MIDI file " + path + " is not a file of at most 64 MB");
    file.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        throw RenderError("cannot read MIDI file " + path);
    return parse(bytes, path);
}

MidiSequence MidiSequence::parse(const std::vector<std::uint8_t>& data, const std::string& name) {
    Bytes in(data, name);
    // The size check ensures the fixed 14-byte header can be read before any field is used.
    if (data.size() < 14 || in.big(4) != 0x4D546864) // "MThd"
        in.fail("does not start with a MIDI header");
    const std::uint32_t headerLength = in.big(4);
    // Since data.size() is at least 14, data.size() - 8 cannot wrap; the header must fit in what
    // follows its 8-byte chunk prefix.
    if (headerLength < 6 || headerLength > data.size() - 8)
        in.fail("has a broken header");
    // The format word is read only to move past it.
    in.big(2); // format: tracks are merged in any case
    const std::uint32_t announced = in.big(2);
    const std::uint32_t division = in.big(2);
    // Extra header bytes beyond the six known ones are skipped.
    in.skip(headerLength - 6);
    if (division == 0)
        in.fail("has a time division of 0");

    MidiSequence sequence;
    sequence.timecode_ = (division & 0x8000) != 0;
    std::vector<RawMessage> raw;
    std::map<std::uint64_t, std::uint32_t> tempos; // tick -> microseconds per quarter
    std::uint64_t lastTick = 0;
    int track = 0;

    // Stops at the announced track count, or when fewer than 8 bytes remain for a chunk header;
    // trailing bytes are ignored.
    while (in.pos() + 8 <= data.size() && track < static_cast<int>(announced)) {
        const std::uint32_t id = in.big(4);
        const std::uint32_t length = in.big(4);
        if (length > data.size() - in.pos())
            in.fail("has a chunk longer than the file");
        if (id != 0x4D54726B) { // not "MTrk": skip the foreign chunk
            in.skip(length);
            continue;
        }
        const std::size_t end = in.pos() + length;
        // Limits reads to this chunk, so that a track that overruns fails rather than reading into
        // the next chunk.
        in.limit(end);
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        while (!in.atEnd()) {
            tick += in.varLen();
            // Peeks first: a data byte here belongs to the previous channel status (running
            // status) and must not be consumed.
            std::uint8_t status = in.peek();
            if (status & 0x80)
                in.byte();
            else if (running != 0)
                status = running;
            else
                in.fail("has a data byte without a status byte");

            // The meta body is skipped before it is looked at, so that a body longer than the
            // chunk fails before `body` is read.
            if (status == 0xFF) {
                const std::uint8_t type = in.byte();
                const std::uint32_t size = in.varLen();
                const std::uint8_t* body = in.at();
                in.skip(size);
                if (type == 0x2F)
                    break;
                if (type == 0x51 && size == 3)
                    tempos[tick] =
                        (std::uint32_t(body[0]) << 16) | (std::uint32_t(body[1]) << 8) | body[2];
                // The denominator is stored as a power of two: body[1] = 3 gives 1 << 3 = 8, and
                // the < 8 check keeps the shift small.
                if (type == 0x58 && size >= 2 && body[0] > 0 && body[1] < 8) {
                    sequence.numerator_ = body[0];
                    sequence.denominator_ = 1 << body[1];
                }
                // Meta and sysex events cancel running status, so a following data byte without a
                // status byte fails.
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                in.skip(in.varLen());
                running = 0;
            } else if (status >= 0xF1) {
                in.fail("has a system message inside a track");
            } else {
                const std::uint8_t type = status & 0xF0;
                const std::uint8_t data1 = in.byte() & 0x7F;
                // Status types 0xC0 and 0xD0 carry one data byte; all other channel types carry
                // two.
                const std::uint8_t data2 = (type == 0xC0 || type == 0xD0)
                                               ? 0
                                               : static_cast<std::uint8_t>(in.byte() & 0x7F);
                if (raw.size() >= kMaxMessages)
                    in.fail("has more than 4194304 channel messages");
                // Tracks are read in order and events in file order, so raw is already ordered by
                // track and then position before the sort.
                raw.push_back({tick, track, raw.size(), status, data1, data2});
                running = status;
            }
        }
        // The sequence length is the latest final tick over all tracks, including the tick of each
        // end-of-track event.
        lastTick = std::max(lastTick, tick);
        // Restores the whole-file limit, then moves to the chunk end whether or not end of track
        // came early.
        in.limit(data.size());
        in.skip(static_cast<std::uint32_t>(end - in.pos()));
        ++track;
    }
    sequence.trackCount_ = track;

    // The stable sort keeps messages on the same tick in track order and then in their file order.
    std::stable_sort(raw.begin(), raw.end(),
                     [](const RawMessage& a, const RawMessage& b) { return a.tick < b.tick; });

    // Seconds of a tick: by SMPTE frames, or through the tempo map.
    const double ticksPerBeat = sequence.timecode_ ? 0.0 : static_cast<double>(division);
    // The high byte is a negative frame rate: 0xE728 gives int8 -25, so 25 frames per second, and
    // the low byte 0x28 = 40 ticks per frame, so ticksPerSecond = 1000.
    const int framesPerSecond = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    const double ticksPerSecond =
        sequence.timecode_ ? static_cast<double>(framesPerSecond) * (division & 0xFF) : 0.0;
    if (sequence.timecode_ && ticksPerSecond <= 0.0)
        in.fail("has a broken time division");
    // The tempo map as segments: from `tick` on, `seconds` plus ticks at `tempo`.
    struct Segment {
        std::uint64_t tick;
        double seconds;
        std::uint32_t tempo;
    };
    // Starts at tick 0 with 500000 µs per quarter; a tempo at tick 0 replaces this segment rather
    // than adding one of zero length.
    std::vector<Segment> segments{{0, 0.0, kDefaultTempo}};
    // Timecode files iterate an empty map, so their tempo events have no effect.
    for (const auto& [at, value] : sequence.timecode_ ? decltype(tempos){} : tempos) {
        const Segment& last = segments.back();
        const double seconds =
            last.seconds + static_cast<double>(at - last.tick) * last.tempo / 1e6 / ticksPerBeat;
        if (at == last.tick)
            segments.back() = {at, last.seconds, value};
        else
            segments.push_back({at, seconds, value});
    }
    auto secondsAt = [&](std::uint64_t tick) {
        if (sequence.timecode_)
            return static_cast<double>(tick) / ticksPerSecond;
        // Finds the first segment starting after `tick`; the one before it covers `tick`, and it
        // always exists because the first segment starts at 0.
        auto after = std::upper_bound(segments.begin(), segments.end(), tick,
                                      [](std::uint64_t t, const Segment& s) { return t < s.tick; });
        const Segment& s = *(after - 1);
        return s.seconds + static_cast<double>(tick - s.tick) * s.tempo / 1e6 / ticksPerBeat;
    };
    auto beatsAt = [&](std::uint64_t tick) {
        // Without beats, a beat is half a second (120 bpm).
        return sequence.timecode_ ? secondsAt(tick) * 2.0
                                  : static_cast<double>(tick) / ticksPerBeat;
    };

    sequence.messages_.reserve(raw.size());
    for (const RawMessage& m : raw)
        sequence.messages_.push_back(
            {beatsAt(m.tick), secondsAt(m.tick), m.track, m.status, m.data1, m.data2});
    sequence.lengthBeats_ = beatsAt(lastTick);
    sequence.lengthSeconds_ = secondsAt(lastTick);
    return sequence;
}

} // namespace bz::render
