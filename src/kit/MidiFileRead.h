#pragma once
// An event-driven reader of Standard MIDI Files: it walks the header chunk
// and the announced track chunks and hands every event to the callbacks of
// a derived class. Errors are raised as plain integers (see midi_error).
#include "kit/MidiFile.h"

#include <cstdint>
#include <vector>

namespace bz {

namespace midi_error {
inline constexpr int kCannotOpen = 79;       // the file could not be opened for raw reading
inline constexpr int kHeaderId = 110;        // no "MThd" at the start
inline constexpr int kHeaderLength = 111;    // header length unreadable or below 6
inline constexpr int kTrackId = 120;         // no "MTrk" where a track must start
inline constexpr int kTrackLength = 121;     // track length unreadable or 2^31 and above
inline constexpr int kDataByteEnd = 212;     // file ends inside a channel message
inline constexpr int kNoRunningStatus = 223; // data byte without any status before it
inline constexpr int kBadStatus = 543;       // status byte 0xF1..0xFE other than 0xF7
inline constexpr int kDeltaEnd = 2111;       // file ends inside a delta time
inline constexpr int kStatusEnd = 2112;      // file ends before a status byte
inline constexpr int kMetaTypeEnd = 2114;    // file ends before a meta event's type
inline constexpr int kMetaLengthEnd = 2115;  // file ends inside a meta or sysex length
inline constexpr int kMetaDataEnd = 2116;    // file ends inside a meta or sysex body
} // namespace midi_error

class MidiFileRead : public MidiFile {
  public:
    using MidiFile::MidiFile;
    ~MidiFileRead() override;

    // Reads the header and as many tracks as it announces, calling the
    // callbacks; raises an int code from midi_error on a malformed file.
    // Once per reader; the thread that owns the reader.
    virtual void read();

    // Meta and system-exclusive events carry this type in onMetaEvent.
    static constexpr int kSysExType = 0xFFFF;

  protected:
    virtual void onHeader(std::uint16_t format, std::uint16_t trackCount,
                          std::uint16_t division) = 0;
    // `end` false: a track starts, `value` is its chunk length; `end` true:
    // its end-of-track event was read, `value` is the track time in ticks.
    virtual void onTrack(bool end, int trackNumber, std::uint32_t value) = 0;
    // `type` is status & 0xF0, `channel` 1..16; `data2` is -1 for the
    // one-byte messages 0xC0 and 0xD0.
    virtual void onChannelMessage(std::uint32_t time, int type, int channel, int data1,
                                  int data2) = 0;
    // `status` 0xFF with the meta type, or 0xF0 / 0xF7 with kSysExType;
    // `data` holds `length` bytes and is valid during the call only.
    virtual void onMetaEvent(std::uint32_t time, int status, int type, std::uint32_t length,
                             const std::uint8_t* data) = 0;

  private:
    int getByte(); // -1 at the end of the file
    bool readId(std::uint32_t expected);
    bool read32(std::uint32_t& value);
    std::uint16_t read16();
    bool readVarLen(std::uint32_t& value);
    void readData(std::uint32_t length);
    void readTrack();
    void readChannelMessage(int status, int data1);

    std::vector<std::uint8_t> buffer_; // meta and sysex bodies, grown on demand
    std::uint16_t trackCount_ = 0;
    int trackNumber_ = 0;
    int runningStatus_ = 0; // 0 when there is none
    std::uint32_t trackTime_ = 0;

    static constexpr std::uint32_t kHeaderChunk = 0x4D546864; // "MThd"
    static constexpr std::uint32_t kTrackChunk = 0x4D54726B;  // "MTrk"
};

} // namespace bz
