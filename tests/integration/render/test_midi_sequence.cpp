// The MIDI file reader behind --midi: merged tracks in time order, beats and
// seconds through the tempo map, and hostile files refused with an error.
#include <gtest/gtest.h>

#include "MidiSequence.h"
#include "RenderOptions.h"

using bz::render::MidiSequence;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Builds the 14-byte MThd chunk: the fixed length 6, then format, track count and division, each
// as two big-endian bytes taken by shifting.
Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            std::uint8_t(format >> 8),
            std::uint8_t(format),
            std::uint8_t(tracks >> 8),
            std::uint8_t(tracks),
            std::uint8_t(division >> 8),
            std::uint8_t(division)};
}

void append(Bytes& file, const Bytes& more) {
    for (std::uint8_t b : more)
        file.push_back(b);
}

// Prefixes the body with MTrk and its size as four big-endian bytes, so the stated length always
// matches the body; a test that needs a false length patches the bytes afterwards, as the overlong
// case does.
void addTrack(Bytes& file, const Bytes& body) {
    const std::size_t n = body.size();
    append(file, {'M', 'T', 'r', 'k', std::uint8_t(n >> 24), std::uint8_t(n >> 16),
                  std::uint8_t(n >> 8), std::uint8_t(n)});
    append(file, body);
}

TEST(MidiSequence, MergesTracksThroughTheTempoMap) {
    // Division 96. Track 1: 4/4 then 7/8, 120 bpm, then 60 bpm from beat 2.
    // Track 2: a note at beat 1 and, with running status, at beat 3; a
    // foot-controller change in between.
    Bytes file = header(1, 2, 96);
    addTrack(file, {0x00, 0xFF, 0x58, 4,    4,    2,    24,   8,    //
                    0x00, 0xFF, 0x58, 4,    7,    3,    24,   8,    //
                    0x00, 0xFF, 0x51, 3,    0x07, 0xA1, 0x20,       // 500000 us
                    0x81, 0x40, 0xFF, 0x51, 3,    0x0F, 0x42, 0x40, // at 192: 1000000 us
                    0x00, 0xFF, 0x2F, 0x00});
    addTrack(file, {0x60, 0x99, 36,   100,          // tick 96
                    0x30, 0xB9, 4,    90,           // tick 144
                    0x81, 0x10, 0x99, 38,   80,     // tick 288
                    0x00, 42,   70,                 // running status
                    0x81, 0x40, 0xFF, 0x2F, 0x00}); // ends at 480

    // Track 2 ends at tick 480 and track 1 much earlier, so the sequence's length comes from the
    // later track end.
    const MidiSequence seq = MidiSequence::parse(file, "test.mid");
    // Only channel messages are kept. None of track 1's meta events and neither end-of-track
    // appears, which leaves the two notes, the controller change and the running-status note,
    // merged in time order across both tracks.
    ASSERT_EQ(seq.messages().size(), 4u);
    EXPECT_EQ(seq.trackCount(), 2);
    // Both time signatures sit at tick 0, and the later one, 7/8, is the one reported.
    EXPECT_EQ(seq.numerator(), 7);
    EXPECT_EQ(seq.denominator(), 8);
    const auto& m = seq.messages();
    EXPECT_DOUBLE_EQ(m[0].beat, 1.0);
    // Beat 1 at 120 bpm, that is 500000 us a beat, lands at 0.5 s.
    EXPECT_DOUBLE_EQ(m[0].seconds, 0.5);
    EXPECT_EQ(m[0].status, 0x99);
    EXPECT_EQ(m[0].data1, 36);
    EXPECT_EQ(m[1].status, 0xB9);
    EXPECT_DOUBLE_EQ(m[2].beat, 3.0);
    EXPECT_DOUBLE_EQ(m[2].seconds, 2.0); // two beats at 120, one at 60
    EXPECT_EQ(m[3].status, 0x99);
    EXPECT_EQ(m[3].data1, 42);
    EXPECT_EQ(m[3].data2, 70);
    // Tick 480 at 96 per beat is 5 beats. The seconds are 2 beats at 0.5 s plus 3 beats at 1 s,
    // which gives 4.
    EXPECT_DOUBLE_EQ(seq.lengthBeats(), 5.0);
    EXPECT_DOUBLE_EQ(seq.lengthSeconds(), 4.0);
}

TEST(MidiSequence, TimecodeDivisionCountsSeconds) {
    // 25 frames of 40 ticks: 1000 ticks a second.
    Bytes file = header(0, 1, std::uint16_t((0x100 - 25) << 8 | 40));
    addTrack(file, {0x87, 0x68, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}); // tick 1000
    const MidiSequence seq = MidiSequence::parse(file, "smpte.mid");
    ASSERT_TRUE(seq.timecode());
    ASSERT_EQ(seq.messages().size(), 1u);
    EXPECT_DOUBLE_EQ(seq.messages()[0].seconds, 1.0);
}

TEST(MidiSequence, HostileFilesAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes overlong = header(0, 1, 96);
    addTrack(overlong, {0x00, 0x90, 60, 100});
    // The body is the last four bytes, so size - 5 is the low byte of the length field; 0x7F
    // claims 127 bytes where only 4 exist.
    overlong[overlong.size() - 5] = 0x7F; // track length beyond the file
    Bytes noStatus = header(0, 1, 96);
    addTrack(noStatus, {0x00, 60, 100});
    Bytes longDelta = header(0, 1, 96);
    // Four continuation bytes before the last make a five-byte delta, one more than the format
    // allows.
    addTrack(longDelta, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100});
    Bytes cutNote = header(0, 1, 96);
    addTrack(cutNote, {0x00, 0x90, 60});
    Bytes cutMeta = header(0, 1, 96);
    // The meta length 0x7F promises far more than the two bytes that follow.
    addTrack(cutMeta, {0x00, 0xFF, 0x51, 0x7F, 1, 2});
    Bytes systemMessage = header(0, 1, 96);
    addTrack(systemMessage, {0x00, 0xF3, 1});
    Bytes zeroDivision = header(0, 1, 0);
    addTrack(zeroDivision, {0x00, 0xFF, 0x2F, 0x00});
    // The length field says 2 instead of 6, and only two bytes of fields follow.
    Bytes shortHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 0};

    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}},
        {"short header", shortHeader},
        {"track longer than the file", overlong},
        {"data byte without status", noStatus},
        {"five-byte delta", longDelta},
        {"note cut short", cutNote},
        {"meta event cut short", cutMeta},
        {"system message in a track", systemMessage},
        {"division 0", zeroDivision},
    };
    // Each case must throw RenderError rather than return a sequence; `what` names the failing
    // case in the message.
    for (const Case& c : cases)
        EXPECT_THROW(MidiSequence::parse(c.bytes, "hostile.mid"), bz::render::RenderError)
            << c.what;
}

TEST(MidiSequence, ForeignChunksAndMissingTracksAreSkipped) {
    // A foreign chunk first; the header announces two tracks, one is there.
    Bytes file = header(1, 2, 96);
    // An unknown chunk with a 2-byte length and its 2 bytes; the reader must step over it by that
    // length to reach MTrk.
    append(file, {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2});
    addTrack(file, {0x00, 0x90, 60, 100, 0x60, 0xFF, 0x2F, 0x00});
    const MidiSequence seq = MidiSequence::parse(file, "foreign.mid");
    // The header's second track is absent, yet parsing succeeds with the one that is present.
    EXPECT_EQ(seq.messages().size(), 1u);
    EXPECT_DOUBLE_EQ(seq.lengthBeats(), 1.0);
}

} // namespace
