#pragma once
// Reads the header of one mono 24-bit sample file and then its sample data.
#include <cstdint>
#include <cstdio>
#include <string>

namespace bz {

class WavFileReader {
  public:
    WavFileReader() = default;
    ~WavFileReader() { close(); }
    WavFileReader(const WavFileReader&) = delete;
    WavFileReader& operator=(const WavFileReader&) = delete;

    // Opens `path` and reads the header up to the start of the sample data.
    // Raises std::runtime_error naming the file when it is not a regular
    // file or cannot be opened, is not a 24-bit mono PCM Wav file, its header
    // does not hold together, it holds less sample data than its header
    // declares or more than wav::kMaxSeconds at its rate; the file is closed
    // then. Loader thread.
    void open(const std::string& path);

    // Reads up to `count` bytes of sample data, never past the data chunk
    // or the end of the file. Returns the bytes read. Loader thread.
    std::uint64_t read(unsigned char* into, std::uint64_t count);

    void close();

    // The bytes of sample data: the declared size, which the file holds.
    std::uint32_t dataBytes() const { return dataBytes_; }
    std::uint32_t dataSize() const { return dataSize_; }
    std::uint32_t position() const { return position_; }
    std::uint16_t audioFormat() const { return audioFormat_; }
    std::uint16_t numChannels() const { return numChannels_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    std::uint16_t blockAlign() const { return blockAlign_; }
    std::uint16_t bitsPerSample() const { return bitsPerSample_; }

    // The error texts, built with the file's full path.
    static std::string openError(const std::string& path);
    static std::string corruptError(const std::string& path);
    // The same with the reason in brackets after it.
    static std::string corruptError(const std::string& path, const std::string& reason);
    static std::string encodingError(const std::string& path);

  private:
    void readHeader();
    bool readExact(void* into, std::size_t count);
    [[noreturn]] void fail(const std::string& message);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::uint64_t fileSize_ = 0;
    std::uint32_t position_ = 0;
    std::uint32_t dataSize_ = 0;
    std::uint32_t dataBytes_ = 0;
    bool fmtFound_ = false;
    std::uint16_t audioFormat_ = 0;
    std::uint16_t numChannels_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::uint32_t byteRate_ = 0;
    std::uint16_t blockAlign_ = 0;
    std::uint16_t bitsPerSample_ = 0;
};

} // namespace bz
