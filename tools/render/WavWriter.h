#pragma once
// A WAV file written through libsndfile: 24-bit integer or 32-bit float
// samples, interleaved frames of any channel count.
#include <cstddef>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace bz::render {

class WavWriter {
  public:
    // Creates the file; raises RenderError when it cannot be written.
    WavWriter(const std::string& path, int channels, int sampleRate, bool floatSamples);
    // Closes the file; a file that was not finished is removed.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends `frames` interleaved frames; raises RenderError on a write error.
    void write(const float* interleaved, long frames);
    // Flushes and closes; raises RenderError when that fails.
    void finish();

    const std::string& path() const { return path_; }

  private:
    static constexpr std::size_t kWriteBytes = 1 << 18;

    void flush();

    std::string path_;
    SNDFILE* file_ = nullptr;
    int channels_;
    bool floatSamples_;
    std::vector<unsigned char> bytes_; // samples in the file's format, not yet written
};

} // namespace bz::render
