/*
 * Writes a stereo sample as two mono 24-bit PCM WAV files. writeSamplePair checks that the length
 * fits the 32-bit RIFF sizes. For each channel, buildFile lays out the 44-byte header and the
 * little-endian 3-byte frames in one reused byte vector, then scrambles the leading part of the
 * data with a SampleScrambler built from that file's path. writeFile then puts the vector on disk
 * in a single write. The left file is written before the right one is built, so a failure on the
 * right leaves the left file in place.
 */
#include "data/SampleWriter.h"

#include "data/SampleScrambler.h"
#include "data/WavFormat.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bz {

namespace {

// Deleter for unique_ptr, so a throw before the write finishes still closes the file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// RIFF stores numbers little-endian: 0x1234 is stored as 34 12.
void put16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Copies exactly four characters, without the literal's terminating zero.
void putId(unsigned char* at, const char* id) {
    std::copy(id, id + 4, at);
}

// Builds the whole file in `bytes`: header, then the data with its leading
// part scrambled for the file's own name.
void buildFile(std::vector<unsigned char>& bytes, const std::string& path,
               const std::int32_t* samples, std::size_t frames, std::uint32_t sampleRate) {
    // The cast is exact because writeSamplePair rejected more than maxFrames frames, so frames * 3
    // + 44 fits in 32 bits.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * wav::kBytesPerSample);
    bytes.resize(wav::kHeaderSize + std::size_t(dataSize));
    unsigned char* h = bytes.data();
    putId(h, "RIFF");
    // The RIFF size counts everything after its own eight bytes: 36 + dataSize.
    put32(h + 4, wav::kHeaderSize - 8 + dataSize);
    putId(h + 8, "WAVE");
    putId(h + 12, "fmt ");
    put32(h + 16, wav::kFmtBodySize);
    put16(h + 20, wav::kFormatPcm);
    put16(h + 22, 1);
    put32(h + 24, sampleRate);
    // Byte rate is the rate times 3, since each file has one channel.
    put32(h + 28, sampleRate * wav::kBytesPerSample);
    put16(h + 32, wav::kBytesPerSample);
    put16(h + 34, wav::kBitsPerSample);
    putId(h + 36, "data");
    put32(h + 40, dataSize);

    unsigned char* data = h + wav::kHeaderSize;
    for (std::size_t i = 0; i < frames; ++i) {
        // Clamping first keeps the three stored bytes a true 24-bit two's complement value:
        // 9000000 becomes 8388607, stored as FF FF 7F.
        const std::int32_t v = std::clamp(samples[i], wav::kMin24, wav::kMax24);
        data[3 * i] = static_cast<unsigned char>(v);
        data[3 * i + 1] = static_cast<unsigned char>(v >> 8);
        data[3 * i + 2] = static_cast<unsigned char>(v >> 16);
    }
    // Only scrambledBytes(frames) = frames * 3 / 6 leading bytes are scrambled: for 1000 frames,
    // 500 of the 3000 data bytes. The key is built from each file's own name in `path`.
    SampleScrambler(path).apply(data, SampleScrambler::scrambledBytes(frames));
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Mode "wb" truncates an existing file.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("Error : Unable to open file \"" + path + "\" for writing.");
    // The whole file is in memory: write it in one go, unbuffered.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    // A short write is recorded rather than thrown at once, so the file is still closed below.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // release() hands the handle over, so the deleter does not close it a second time. A failing
    // fclose is reported as a failed write.
    if (std::fclose(file.release()) != 0 || !written)
        throw std::runtime_error("Error : Unable to write file \"" + path + "\".");
}

} // namespace

void writeSamplePair(const std::string& basePath, const std::int32_t* left,
                     const std::int32_t* right, std::size_t frames, std::uint32_t sampleRate) {
    // The largest frame count whose data plus the 44-byte header fits 32 bits: (4294967295 - 44) /
    // 3 = 1431655750.
    constexpr std::size_t maxFrames =
        (std::numeric_limits<std::uint32_t>::max() - wav::kHeaderSize) / wav::kBytesPerSample;
    if (frames > maxFrames)
        throw std::runtime_error("Error : Sample \"" + basePath + "\" is too long for a Wav file.");

    // One vector serves both channels: buildFile resizes it to the same length for the right
    // channel and overwrites every header and data byte.
    std::vector<unsigned char> bytes;
    const std::string leftPath = basePath + "-L";
    const std::string rightPath = basePath + "-R";
    buildFile(bytes, leftPath, left, frames, sampleRate);
    writeFile(leftPath, bytes);
    // The right file is built only after the left one is on disk, so a throw here leaves the left
    // file written.
    buildFile(bytes, rightPath, right, frames, sampleRate);
    writeFile(rightPath, bytes);
}

} // namespace bz
