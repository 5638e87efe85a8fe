/*
 * Builds small Standard MIDI Files in memory with the SmfBuilder helpers and checks what the
 * reader makes of them. The reader yields patterns only for tracks that hold a note-on, each with
 * its track number, channel, note events placed in beats and a length rounded up to whole bars of
 * the time signature in force. smf::Read parses a byte buffer and exposes the finished reader. A
 * small subclass of bz::MidiFileRead records every callback into one string, so header, track,
 * channel and meta notifications compare as text. smf::errorOf gives the integer code a broken
 * file raises, and 0 for a good one.
 */
#include "SmfBuilder.h"

#include "kit/KdrMidiFileRead.h"

#include <gtest/gtest.h>

#include <string>

using smf::Bytes;
using smf::cat;

namespace {

// The length the reader gives a single track of `events`, after `before` in a
// first track of its own.
double patternLength(const Bytes& events, const Bytes& before = {}) {
    // With `before` given, its track comes first, so a time signature in it is already in force
    // when the events track is read. That track has no note-on, so the single pattern expected is
    // still the events track.
    smf::Read read(before.empty() ? smf::file({cat({events, smf::endOfTrack()})})
                                  : smf::file({cat({before, smf::endOfTrack()}),
                                               cat({events, smf::endOfTrack()})}));
    EXPECT_EQ(read.reader.patterns().size(), 1u);
    // -1 never equals an expected length, so a missing pattern shows as a mismatch instead of
    // indexing an empty list.
    return read.reader.patterns().empty() ? -1.0 : read.reader.patterns().back().length;
}

} // namespace

// Ticks are at 480 a beat, as the case comments show (3840 ticks is beat 8), so a 4/4 bar is 1920
// ticks. The last note's beat is rounded up to whole bars: beat 7.9 needs two bars, 8.0 exactly
// fills two, and 8.1 needs a third, giving 12. Notes only at beat 0 give length 0, not one bar.
TEST(MidiReader, LengthIsRoundedUpToWholeBars) {
    struct Case {
        std::uint32_t lastTick;
        double length;
    };
    const Case cases[] = {
        {3792, 8.0},  // beat 7.9
        {3840, 8.0},  // exactly on the bar line at beat 8
        {3888, 12.0}, // beat 8.1
        {0, 0.0},     // every note at beat 0
    };
    for (const Case& c : cases) {
        // The note at tick 0 is the same in every case, so only the last tick moves the length.
        Bytes events = cat({smf::noteOn(0, 1, 36, 100), smf::noteOn(c.lastTick, 1, 38, 90)});
        EXPECT_DOUBLE_EQ(patternLength(events), c.length) << "last tick " << c.lastTick;
    }
}

// The note at tick 2400 is beat 5. The second time-signature argument is a power of two (3 means
// eighths), and lengths are in quarter-note beats. A 7/8 bar is 3.5 beats, so beat 5 needs two
// bars, 7.0; a 3/4 bar is 3 beats, and two make 6.0. A numerator of 0, or a time-signature meta
// event of length 1, leaves the default 4/4 in force, so the length stays 8.0.
TEST(MidiReader, TimeSignatureStartsAt44AndPersistsOverTracks) {
    const Bytes noteAtBeat5 = smf::noteOn(2400, 1, 36, 100);
    struct Case {
        const char* what;
        Bytes before;
        double length;
    };
    const Case cases[] = {
        {"no time signature: 4/4", {}, 8.0},
        {"7/8 in the first track", smf::timeSignature(0, 7, 3), 7.0},
        {"3/4 in the first track", smf::timeSignature(0, 3, 2), 6.0},
        {"numerator 0 is ignored", smf::timeSignature(0, 0, 2), 8.0},
        {"a one-byte time signature is ignored", {0x00, 0xFF, 0x58, 0x01, 0x03}, 8.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(patternLength(noteAtBeat5, c.before), c.length) << c.what;
}

TEST(MidiReader, RunningStatusReadsLikeExplicitStatus) {
    const Bytes explicitStatus = cat(
        {smf::noteOn(0, 10, 36, 100), smf::noteOn(240, 10, 38, 0), smf::noteOn(240, 10, 42, 64)});
    // The same notes with one status byte: 0x99 is note-on on channel 10 counted from 1, and the
    // later events leave the status out. The delta 0x81 0x70 is a variable-length quantity, 1 ×
    // 128 + 0x70 = 240 ticks, the same as the explicit version's deltas.
    const Bytes running = {0x00, 0x99, 36, 100, 0x81, 0x70, 38, 0, 0x81, 0x70, 42, 64};
    smf::Read a(smf::file({cat({explicitStatus, smf::endOfTrack()})}));
    smf::Read b(smf::file({cat({running, smf::endOfTrack()})}));
    ASSERT_EQ(a.reader.patterns().size(), 1u);
    ASSERT_EQ(b.reader.patterns().size(), 1u);
    const auto& ea = a.reader.patterns()[0].events;
    const auto& eb = b.reader.patterns()[0].events;
    ASSERT_EQ(ea.size(), 3u);
    ASSERT_EQ(eb.size(), ea.size());
    for (std::size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(eb[i].beat, ea[i].beat);
        EXPECT_EQ(eb[i].note, ea[i].note);
        EXPECT_EQ(eb[i].velocity, ea[i].velocity);
    }
    // A note-on of velocity 0 stays an event of velocity 0.
    EXPECT_DOUBLE_EQ(ea[1].beat, 0.5);
    EXPECT_EQ(ea[1].note, 38);
    EXPECT_EQ(ea[1].velocity, 0);
    // Channels come back counted from 1, so the 0x99 status reads as 10.
    EXPECT_EQ(b.reader.patterns()[0].channel, 10);
}

// The first track holds only controller, note-off, program change, sysex and tempo events, so it
// yields no pattern. Its running-status program change must be read as exactly one data byte, or
// every event after it would fall out of step. The second track keeps its number 2 and channel 2,
// its note at tick 480 sits on beat 1, and ending 100 ticks later it still fits one 4/4 bar.
TEST(MidiReader, OnlyNoteOnsMakePatternsAndTracksWithoutNotesVanish) {
    const Bytes others = {0x00, 0xB0, 7,    100,     // controller
                          0x00, 0x80, 36,   0,       // note-off
                          0x00, 0xC1, 5,             // program change, one data byte
                          0x00, 6,                   // ... and again with running status
                          0x00, 0xF0, 0x02, 1,    2, // system exclusive
                          0x00, 0xFF, 0x51, 0x03, 7, 0xA1, 0x20}; // tempo
    smf::Read read(smf::file({cat({others, smf::endOfTrack()}),
                              cat({others, smf::noteOn(480, 2, 40, 80), smf::endOfTrack(100)})}));
    const auto& patterns = read.reader.patterns();
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].track, 2);
    EXPECT_EQ(patterns[0].channel, 2);
    ASSERT_EQ(patterns[0].events.size(), 1u);
    EXPECT_DOUBLE_EQ(patterns[0].events[0].beat, 1.0);
    EXPECT_DOUBLE_EQ(patterns[0].length, 4.0);
}

namespace {

// Records what the reader hands to its callbacks.
class RecordingRead : public bz::MidiFileRead {
  public:
    using MidiFileRead::MidiFileRead;
    // Each callback appends a tag, its values separated by spaces, and a semicolon, so a whole
    // read compares as one string.
    std::string log;

  protected:
    void onHeader(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) override {
        add("H", format, tracks, division);
    }
    void onTrack(bool end, int track, std::uint32_t value) override {
        add(end ? "E" : "T", track, int(value));
    }
    void onChannelMessage(std::uint32_t time, int type, int channel, int d1, int d2) override {
        add("C", int(time), type, channel, d1, d2);
    }
    void onMetaEvent(std::uint32_t time, int status, int type, std::uint32_t length,
                     const std::uint8_t* data) override {
        // Only the last data byte is logged, or -1 when there is none; data is read only when
        // length is above 0.
        add("M", int(time), status, type, int(length), length > 0 ? data[length - 1] : -1);
    }

  private:
    // Every value passes through std::to_string, so only arithmetic values can be logged; the
    // unsigned track value and times are cast to int first.
    template <class... Args> void add(const char* tag, Args... values) {
        log += tag;
        ((log += ' ', log += std::to_string(values)), ...);
        log += ";";
    }
};

} // namespace

// Traced log: format 0, one track, division 96; the track chunk is 21 bytes. Deltas of 0x10 put
// the program change at 16 and the pitch bend at 32. 0xC2 reports type 192, channel 3 and -1 for
// the absent second byte. The 0xF7 sysex reports 65535 as its type, length 1 and byte 0x42, that
// is 66; the text meta event ends in 'i', 105. End of track comes a further 0x20 later, at tick
// 64.
TEST(MidiReader, CallbacksSeeTimesChannelsAndSysEx) {
    const Bytes events = {0x10, 0xC2, 5,          // program change, channel 3
                          0x10, 0xE0, 1,    2,    // pitch bend keeps both bytes
                          0x00, 0xF7, 0x01, 0x42, // sysex continuation
                          0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x20, 0xFF, 0x2F, 0x00};
    Bytes bytes = smf::cat({smf::header(0, 1, 96), smf::track(events)});
    // A longer header: the extra bytes are skipped.
    bytes[7] = 8;
    bytes.insert(bytes.begin() + 14, {0xAA, 0xBB});
    RecordingRead reader(smf::tempStream(bytes));
    reader.read();
    EXPECT_EQ(reader.log, "H 0 1 96;T 1 21;C 16 192 3 5 -1;C 32 224 1 1 2;M 32 247 65535 1 66;"
                          "M 32 255 1 2 105;E 1 64;");
}

// Cases sharing a code fail at the same kind of step: the header, the track chunk, a channel
// message short of its data bytes, or an event cut off before its declared bytes end.
TEST(MidiReader, BrokenFilesRaiseTheirCodes) {
    const Bytes good = smf::file({cat({smf::noteOn(0, 1, 36, 100), smf::endOfTrack()})});
    const Bytes mthd = {'M', 'T', 'h', 'd'};
    const Bytes head = smf::header(1, 1, 480);
    const Bytes mtrk = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    auto inTrack = [&](const Bytes& events) { return cat({head, mtrk, events}); };
    struct Case {
        const char* what;
        Bytes bytes;
        int code;
    };
    // For the track count case, a header claiming 0xFFFF tracks is followed by the good file's one
    // track, so the failure comes when the second is missing. FF FF FF 7F is the largest four-byte
    // variable-length quantity, 0x0FFFFFFF, about 256 MB, yet only one or two bytes follow.
    const Case cases[] = {
        {"empty file", {}, 110},
        {"wrong header id", cat({{'M', 'T', 'h', 'x'}, smf::be32(6)}), 110},
        {"header length cut off", cat({mthd, {0, 0, 0}}), 111},
        {"header length 5", cat({mthd, smf::be32(5), {0, 1, 0, 1, 1, 0xE0}}), 111},
        {"division 0", smf::header(1, 1, 0), 111},
        {"no track after the header", head, 120},
        {"wrong track id", cat({head, {'M', 'T', 'r', 'x', 0, 0, 0, 0}}), 120},
        {"track count far beyond the file",
         cat({smf::header(1, 0xFFFF, 480), Bytes(good.begin() + 14, good.end())}), 120},
        {"header length far beyond the file",
         cat({mthd, smf::be32(0xFFFFFFF0), {0, 1, 0, 1, 1, 0xE0}, mtrk}), 120},
        {"track length cut off", cat({head, {'M', 'T', 'r', 'k', 0, 0}}), 121},
        {"track length 2^31", cat({head, {'M', 'T', 'r', 'k', 0x80, 0, 0, 0}}), 121},
        {"second data byte missing", inTrack({0x00, 0x90, 36}), 212},
        {"first data byte missing", inTrack({0x00, 0x90}), 212},
        {"data byte without status", inTrack({0x00, 0x24, 0x40}), 223},
        {"meta clears running status",
         inTrack({0x00, 0x90, 36, 100, 0x00, 0xFF, 0x01, 0x00, 0x00, 38, 100}), 223},
        {"sysex clears running status",
         inTrack({0x00, 0x90, 36, 100, 0x00, 0xF0, 0x00, 0x00, 38, 100}), 223},
        {"system common status", inTrack({0x00, 0xF2, 0, 0}), 543},
        {"no end of track", inTrack({}), 2111},
        {"delta cut off", inTrack({0x81}), 2111},
        {"status missing", inTrack({0x00}), 2112},
        {"meta type missing", inTrack({0x00, 0xFF}), 2114},
        {"meta length cut off", inTrack({0x00, 0xFF, 0x01, 0x83}), 2115},
        {"sysex length missing", inTrack({0x00, 0xF0}), 2115},
        {"meta data cut off", inTrack({0x00, 0xFF, 0x01, 0x05, 'a', 'b'}), 2116},
        {"meta length of 256 MB", inTrack({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), 2116},
        {"sysex length of 256 MB", inTrack({0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}), 2116},
        {"the good file", good, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smf::errorOf(c.bytes), c.code) << c.what;
}

// A path that cannot be opened leaves isOpen() false, and read() then throws the plain int 79,
// caught here by value.
TEST(MidiReader, FileThatDoesNotOpenRaises79) {
    bz::KdrMidiFileRead reader(std::string("/nonexistent/kdr/100.mid"));
    EXPECT_FALSE(reader.isOpen());
    try {
        reader.read();
        FAIL() << "no error";
    } catch (int code) {
        EXPECT_EQ(code, 79);
    }
}
