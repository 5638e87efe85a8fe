#pragma once
// Stereo samples in memory: planar, signed 24-bit little-endian, 3 bytes a
// sample. Frame i of the left channel is at byte 3*i, of the right channel
// at byte 3*(frames + i).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bz {

class StereoReadBuffer;

// Fills `peaks` with one value per run of AudioStream::kTailChunkFrames
// frames: the largest |value| of either plane of the planar 24-bit stereo
// data from that run's first frame to the end.
void measureTailPeaks(const unsigned char* planar, std::uint64_t frames,
                      std::vector<std::int32_t>& peaks);

class AudioStream {
  public:
    // `fileName`: the sample's path without the channel suffix;
    // `sampleRate`: the rate the data has once loaded.
    AudioStream(std::string fileName, double sampleRate)
        : fileName(std::move(fileName)), sampleRate(sampleRate) {}
    virtual ~AudioStream() = default;
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Fills the data. Loader thread.
    virtual void load() {}
    // The planar data (nullptr when empty). Any thread, once loaded.
    virtual const unsigned char* getData() const = 0;
    virtual const unsigned char* getBuffer() const = 0;
    // Bytes held. Any thread, once loaded.
    virtual std::uint64_t getSize() const = 0;
    // Frames per channel plane; 0 when nothing is loaded. Any thread, once loaded.
    virtual std::uint64_t getFrames() const = 0;
    // For every run of kTailChunkFrames frames, the largest |value| of either
    // plane from the run's first frame to the end; nullptr when not known.
    // Any thread, once loaded.
    virtual const std::int32_t* getTailPeaks() const { return nullptr; }

    static constexpr std::uint64_t kTailChunkFrames = 1024;

    const std::string& getFileName() const { return fileName; }
    double getSampleRate() const { return sampleRate; }

  protected:
    std::string fileName;
    double sampleRate;
};

class AudioStreamInt24 : public AudioStream {
  public:
    using AudioStream::AudioStream;

    const unsigned char* getData() const override { return data.get(); }
    const unsigned char* getBuffer() const override { return data.get(); }
    std::uint64_t getSize() const override { return channels * frames * 3; }
    std::uint64_t getFrames() const override { return frames; }
    std::uint64_t getChannels() const { return channels; }
    const std::int32_t* getTailPeaks() const override {
        return tailPeaks.empty() ? nullptr : tailPeaks.data();
    }

    // Takes planar stereo data of `frames` frames (6 * frames bytes).
    // Loader thread, before the stream is shared.
    void setData(std::unique_ptr<unsigned char[]> planar, std::uint64_t frames);

  protected:
    // Fills the tail peaks from the data.
    void measureTail();

    std::uint64_t frames = 0;
    std::uint64_t channels = 0;
    std::unique_ptr<unsigned char[]> data;
    std::vector<std::int32_t> tailPeaks;
};

// A sample read from its file pair, `fileName` + "-L" and + "-R".
class AudioStreamWav : public AudioStreamInt24 {
  public:
    // `readBuffer` is the loading run's scratch buffer; it must outlive load().
    AudioStreamWav(std::string fileName, double sampleRate, StereoReadBuffer& readBuffer)
        : AudioStreamInt24(std::move(fileName), sampleRate), readBuffer(&readBuffer) {}

    // Reads, unscrambles and, when the file's rate differs from the
    // stream's, converts the pair. Raises std::runtime_error naming the
    // failing file; then the stream holds no frames. Loader thread.
    void load() override;

  private:
    void loadPair();
    void convert(std::uint32_t fileRate, std::uint64_t fileFrames);

    StereoReadBuffer* readBuffer;
};

} // namespace bz
