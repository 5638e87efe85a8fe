/*
 * Writes a WAV file through libsndfile, which the constructor opens. Float samples go straight to
 * libsndfile. 24-bit samples are converted here with toPcm24 into a byte buffer, and that buffer
 * is written raw whenever it reaches kWriteBytes, and once more in finish. Call write any number
 * of times, then finish. If finish is never reached, the destructor closes the file and deletes
 * it.
 */
#include "WavWriter.h"

#include "RenderOptions.h"
#include "SampleMath.h"

#include <sndfile.h>

#include <cstdio>

namespace bz::render {

WavWriter::WavWriter(const std::string& path, int channels, int sampleRate, bool floatSamples)
    : path_(path), channels_(channels), floatSamples_(floatSamples) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (floatSamples ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_24);
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr)
        throw RenderError("cannot write " + path + ": " + sf_strerror(nullptr));
    // Integer samples beyond full scale are clipped, not wrapped around.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
    // A null file_ means finish has already run, so the file is kept. Otherwise the partial file
    // is closed and removed.
    if (file_ != nullptr) {
        sf_close(file_);
        std::remove(path_.c_str());
    }
}

void WavWriter::write(const float* interleaved, long frames) {
    if (frames <= 0)
        return;
    if (floatSamples_) {
        if (sf_writef_float(file_, interleaved, frames) != frames)
            throw RenderError("cannot write " + path_ + ": " + sf_strerror(file_));
        return;
    }
    // 24-bit samples converted here (libsndfile's own conversion costs more
    // than the rest of the rendering) and written in large pieces.
    const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    const std::size_t used = bytes_.size();
    // New samples go after the bytes still pending, three bytes per sample. For example, 512
    // stereo frames add 3072 bytes, so the 262144-byte threshold is first reached on the 86th such
    // block.
    bytes_.resize(used + 3 * count);
    toPcm24(interleaved, count, bytes_.data() + used);
    if (bytes_.size() >= kWriteBytes)
        flush();
}

void WavWriter::flush() {
    const auto size = static_cast<sf_count_t>(bytes_.size());
    // The bytes are already in the file's sample format, so they are written raw.
    if (size > 0 && sf_write_raw(file_, bytes_.data(), size) != size)
        throw RenderError("cannot write " + path_ + ": " + sf_strerror(file_));
    bytes_.clear();
}

void WavWriter::finish() {
    flush();
    // file_ is cleared before closing so the destructor neither closes the file again nor removes
    // it, even when sf_close fails.
    SNDFILE* file = file_;
    file_ = nullptr;
    if (sf_close(file) != 0)
        throw RenderError("cannot finish " + path_);
}

} // namespace bz::render
