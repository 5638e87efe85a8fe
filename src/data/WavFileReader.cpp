/*
 * Parses the RIFF/WAVE header of one sample file, then streams its data chunk. open() closes any
 * previous file, opens only a regular file and runs readHeader(). readHeader() walks the chunks
 * until "data", reading the "fmt " fields and skipping the rest, then checks the format against
 * the WavFormat constants and the real file length. The stream is left at the first data byte, and
 * read() hands out at most dataBytes_ bytes, counting them in position_. Every failure goes
 * through fail(), which closes the file before throwing.
 */
#include "data/WavFileReader.h"

#include "data/WavFormat.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace bz {

namespace {

// Little-endian: bytes 34 12 give 0x1234.
std::uint16_t get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t get32(const unsigned char* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

// Id bytes up to the first zero must be printable, from space to 'z'.
bool validChunkId(const unsigned char* id) {
    // A zero ends the id early, so "ab" followed by zeros passes. Any byte before that zero
    // outside 0x20..0x7A, such as '{' or a control code, rejects the chunk.
    for (int i = 0; i < 4 && id[i] != 0; ++i)
        if (id[i] < 0x20 || id[i] > 0x7A)
            return false;
    return true;
}

} // namespace

std::string WavFileReader::openError(const std::string& path) {
    return "Error : Unable to open file \"" + path + "\" for reading.";
}

std::string WavFileReader::corruptError(const std::string& path) {
    return "File \"" + path + "\" is corrupt or not a Wav file";
}

std::string WavFileReader::corruptError(const std::string& path, const std::string& reason) {
    return corruptError(path) + " (" + reason + ")";
}

std::string WavFileReader::encodingError(const std::string& path) {
    return "File \"" + path + "\" uses unsupported encoding.";
}

void WavFileReader::open(const std::string& path) {
    close();
    // Kept so the error texts can name the file.
    path_ = path;
    // Only a regular file: a FIFO in its place would block the open.
    file_ = platform::openRegularFile(path);
    if (file_ == nullptr)
        throw std::runtime_error(openError(path));
    readHeader();
}

void WavFileReader::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

// Closing before the throw means a reader whose open() failed holds no FILE.
void WavFileReader::fail(const std::string& message) {
    close();
    throw std::runtime_error(message);
}

// True only when every byte arrived; a short read at the end of the file counts as failure.
bool WavFileReader::readExact(void* into, std::size_t count) {
    return std::fread(into, 1, count, file_) == count;
}

void WavFileReader::readHeader() {
    // Clears every parsed field, so nothing from an earlier file survives a reopen.
    position_ = dataSize_ = dataBytes_ = sampleRate_ = byteRate_ = 0;
    audioFormat_ = numChannels_ = blockAlign_ = bitsPerSample_ = 0;
    fmtFound_ = false;

    // Every size in the header is checked against the real file length.
    long end = -1;
    // The length comes from seeking to the end and back; a failed ftell or rewind is treated as
    // corruption.
    if (std::fseek(file_, 0, SEEK_END) == 0)
        end = std::ftell(file_);
    if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0)
        fail(corruptError(path_));
    fileSize_ = static_cast<std::uint64_t>(end);
    std::uint64_t offset = 0;

    // Only the two tags are checked, not the RIFF size between them.
    unsigned char riff[12];
    if (!readExact(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        fail(corruptError(path_));
    offset += sizeof riff;

    for (;;) {
        unsigned char chunk[8];
        if (!readExact(chunk, sizeof chunk) || !validChunkId(chunk))
            fail(corruptError(path_));
        offset += sizeof chunk;
        const std::uint32_t size = get32(chunk + 4);
        // The data chunk ends the walk with the stream at its first byte; its size is checked
        // after the loop.
        if (std::memcmp(chunk, "data", 4) == 0) {
            dataSize_ = size;
            break;
        }
        // skip is compared with the bytes left before seeking, because fseek past the end would
        // succeed. A huge chunk size is rejected here instead.
        std::uint64_t skip = size;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Zero-filled: with a fmt size of 8 the block align and bit depth stay 0, and the
            // checks below reject the file.
            unsigned char body[wav::kFmtBodySize] = {};
            const std::size_t bodySize = std::min<std::uint32_t>(size, wav::kFmtBodySize);
            if (!readExact(body, bodySize))
                fail(corruptError(path_));
            offset += bodySize;
            // Any fmt bytes past 16 are skipped like the bodies of other chunks.
            skip -= bodySize;
            fmtFound_ = true;
            audioFormat_ = get16(body);
            numChannels_ = get16(body + 2);
            sampleRate_ = get32(body + 4);
            byteRate_ = get32(body + 8);
            blockAlign_ = get16(body + 12);
            bitsPerSample_ = get16(body + 14);
        }
        // No pad byte after an odd size: the sample files never had one.
        if (skip > fileSize_ - offset || std::fseek(file_, static_cast<long>(skip), SEEK_CUR) != 0)
            fail(corruptError(path_));
        offset += skip;
    }

    if (!fmtFound_)
        fail(corruptError(path_));
    // A non-PCM file gets the encoding message; a PCM file with the wrong layout gets the corrupt
    // one.
    if (audioFormat_ != wav::kFormatPcm)
        fail(encodingError(path_));
    // Only 24-bit mono data is read: three bytes a frame.
    if (bitsPerSample_ != wav::kBitsPerSample || blockAlign_ != wav::kBlockAlign)
        fail(corruptError(path_, "not 24-bit mono: block align " + std::to_string(blockAlign_) +
                                     ", " + std::to_string(bitsPerSample_) + " bits"));
    // A file cut short would play its tail unscrambled wrongly: noise.
    if (dataSize_ > fileSize_ - offset)
        fail(corruptError(path_, "its sample data ends after " +
                                     std::to_string(fileSize_ - offset) + " of " +
                                     std::to_string(dataSize_) + " bytes"));
    // Frames are compared with the rate limit: at 44100 Hz, 60 s allow 2646000 frames, or 7938000
    // bytes. A rate of 0 rejects any file holding a whole frame.
    if (dataSize_ / wav::kBlockAlign > std::uint64_t(sampleRate_) * wav::kMaxSeconds)
        fail(corruptError(path_, "longer than " + std::to_string(wav::kMaxSeconds) + " s at " +
                                     std::to_string(sampleRate_) + " Hz"));
    // Equal to dataSize_, because the length check above proved the file holds all of it.
    dataBytes_ = dataSize_;
    position_ = 0;
}

std::uint64_t WavFileReader::read(unsigned char* into, std::uint64_t count) {
    if (file_ == nullptr)
        return 0;
    // position_ never exceeds dataBytes_, so at the end n is 0 and 0 is returned.
    const std::uint64_t n = std::min<std::uint64_t>(count, dataBytes_ - position_);
    const std::size_t got = std::fread(into, 1, n, file_);
    // The cast fits, because got is at most dataBytes_ - position_.
    position_ += static_cast<std::uint32_t>(got);
    return got;
}

} // namespace bz
