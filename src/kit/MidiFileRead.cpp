/*
 * Parses a Standard MIDI File byte by byte from the owned stream. read checks the header chunk,
 * reports it, then reads each announced track. readTrack decodes events until the end-of-track
 * meta event and passes each one to the virtual callbacks. Running status, the track number and
 * the track time are shared between the two and reset for each file and track. Multi-byte values
 * are big-endian, and any early end of the file raises one of the midi_error codes.
 */
#include "kit/MidiFileRead.h"

#include <algorithm>

namespace bz {

MidiFileRead::~MidiFileRead() = default;

void MidiFileRead::read() {
    if (file_ == nullptr)
        throw midi_error::kCannotOpen;
    trackNumber_ = 0;
    runningStatus_ = 0;
    trackTime_ = 0;

    if (!readId(kHeaderChunk))
        throw midi_error::kHeaderId;
    std::uint32_t length = 0;
    if (!read32(length) || length < 6)
        throw midi_error::kHeaderLength;
    // read16 gives 0xFFFF at the end of the file, so a truncated header reports that value and the
    // track loop then stops at the missing track id.
    const std::uint16_t format = read16();
    trackCount_ = read16();
    const std::uint16_t division = read16();
    onHeader(format, trackCount_, division);
    // Header bytes beyond the six known ones are skipped; the loop stops early at the end of the
    // file.
    for (std::uint32_t extra = length - 6; extra > 0 && getByte() >= 0; --extra) {
    }

    // A track count beyond what the file holds ends at the first missing "MTrk".
    for (int i = 0; i < trackCount_; ++i)
        readTrack();
}

void MidiFileRead::readTrack() {
    ++trackNumber_;
    if (!readId(kTrackChunk))
        throw midi_error::kTrackId;
    std::uint32_t length = 0;
    // The chunk length is only reported; events are read until the end of the track, not bounded
    // by that length.
    if (!read32(length) || length >= 0x80000000u)
        throw midi_error::kTrackLength;
    runningStatus_ = 0;
    trackTime_ = 0;
    onTrack(false, trackNumber_, length);

    for (;;) {
        std::uint32_t delta = 0;
        if (!readVarLen(delta))
            throw midi_error::kDeltaEnd;
        trackTime_ += delta;

        const int status = getByte();
        if (status < 0)
            throw midi_error::kStatusEnd;
        // A data byte in status position reuses the last channel status: after 0x90 0x3C 0x64, the
        // bytes 0x3E 0x50 play a second note-on.
        if (status < 0x80) {
            if (runningStatus_ == 0)
                throw midi_error::kNoRunningStatus;
            readChannelMessage(runningStatus_, status);
        } else if (status < 0xF0) {
            runningStatus_ = status;
            const int data1 = getByte();
            if (data1 < 0)
                throw midi_error::kDataByteEnd;
            readChannelMessage(status, data1);
        } else if (status == 0xFF) {
            const int type = getByte();
            if (type < 0)
                throw midi_error::kMetaTypeEnd;
            std::uint32_t size = 0;
            if (!readVarLen(size))
                throw midi_error::kMetaLengthEnd;
            readData(size);
            if (type == 0x2F) {
                onTrack(true, trackNumber_, trackTime_);
                return;
            }
            onMetaEvent(trackTime_, status, type, size, buffer_.data());
            // Meta and sysex events cancel running status, so a data byte that follows them needs
            // a new status.
            runningStatus_ = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t size = 0;
            if (!readVarLen(size))
                throw midi_error::kMetaLengthEnd;
            readData(size);
            onMetaEvent(trackTime_, status, kSysExType, size, buffer_.data());
            runningStatus_ = 0;
        } else {
            throw midi_error::kBadStatus;
        }
    }
}

void MidiFileRead::readChannelMessage(int status, int data1) {
    const int type = status & 0xF0;
    int data2 = -1;
    // Program change and channel pressure carry only one data byte.
    if (type != 0xC0 && type != 0xD0) {
        data2 = getByte();
        if (data2 < 0)
            throw midi_error::kDataByteEnd;
    }
    onChannelMessage(trackTime_, type, (status & 0x0F) + 1, data1, data2);
}

int MidiFileRead::getByte() {
    const int c = std::fgetc(file_);
    return c == EOF ? -1 : c;
}

bool MidiFileRead::readId(std::uint32_t expected) {
    std::uint32_t id = 0;
    return read32(id) && id == expected;
}

bool MidiFileRead::read32(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = getByte();
        if (c < 0)
            return false;
        value = (value << 8) | static_cast<std::uint32_t>(c);
    }
    return true;
}

std::uint16_t MidiFileRead::read16() {
    const int hi = getByte();
    const int lo = hi < 0 ? -1 : getByte();
    if (lo < 0)
        return 0xFFFF;
    return static_cast<std::uint16_t>((hi << 8) | lo);
}

bool MidiFileRead::readVarLen(std::uint32_t& value) {
    value = 0;
    for (;;) {
        const int c = getByte();
        if (c < 0)
            return false;
        // Each byte gives seven bits, and the high bit is set on all but the last: 0x81 0x00 gives
        // 128. Longer sequences shift their top bits out of the 32.
        value = (value << 7) | static_cast<std::uint32_t>(c & 0x7F);
        if ((c & 0x80) == 0)
            return true;
    }
}

void MidiFileRead::readData(std::uint32_t length) {
    // The buffer grows only as the bytes actually arrive, so a length that
    // runs past the end of the file ends with the error and never costs an
    // allocation of that length.
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t done = 0;
    while (done < length) {
        const std::size_t step = std::min<std::size_t>(length - done, kStep);
        if (buffer_.size() < done + step)
            buffer_.resize(done + step);
        // buffer_ is kept between calls and never shrinks; with a length of 0 nothing is read.
        const std::size_t got = std::fread(buffer_.data() + done, 1, step, file_);
        done += got;
        if (got < step)
            throw midi_error::kMetaDataEnd;
    }
}

} // namespace bz
