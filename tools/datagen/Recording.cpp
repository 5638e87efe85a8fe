/*
 * Reads one drum recording with libsndfile, splits its interleaved frames into a left and a right
 * side, and brings each side to the generator's rate with soxr. `readRecording` calls `resampled`
 * once per side, or once for a one-channel file. A pitch change is handled by claiming a different
 * source rate before resampling.
 */
#include "Recording.h"

#include <sndfile.h>
#include <soxr.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace bz::datagen {

Mono resampled(const Mono& signal, double fromRate) {
    // Returns the input as it is when the rate already matches within 1e-6 or there is nothing to
    // convert.
    if (std::fabs(fromRate - kRate) < 1e-6 || signal.empty())
        return signal;
    // Room for the output is the converted length rounded up plus 16 frames of margin. For
    // example, if kRate is 44100, 1000 frames at 88200 give 500 + 16 = 516 slots.
    std::size_t outFrames = std::size_t(std::ceil(double(signal.size()) * kRate / fromRate)) + 16;
    Mono out(outFrames, 0.0f);
    std::size_t done = 0;
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    // One channel of float samples, in and out. `done` receives the number of frames actually
    // produced.
    soxr_error_t error = soxr_oneshot(fromRate, kRate, 1, signal.data(), signal.size(), nullptr,
                                      out.data(), out.size(), &done, nullptr, &quality, nullptr);
    if (error)
        throw std::runtime_error(std::string("resampling failed: ") + error);
    // Drops the unused margin so the length is what soxr wrote.
    out.resize(done);
    return out;
}

Recording readRecording(const std::string& path, double pitch) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info),
                                                     sf_close);
    if (!file)
        throw std::runtime_error("Cannot read the recording " + path + ": " + sf_strerror(nullptr));
    // Only one- and two-channel files with at least one frame go on.
    if (info.channels < 1 || info.channels > 2 || info.frames <= 0)
        throw std::runtime_error("Unexpected channel layout in " + path);
    std::vector<float> interleaved(std::size_t(info.frames) * std::size_t(info.channels));
    // `got` can be smaller than `info.frames`, so the loops below use `got`.
    sf_count_t got = sf_readf_float(file.get(), interleaved.data(), info.frames);
    Recording r;
    r.mono = info.channels == 1;
    Mono left(static_cast<std::size_t>(got)), right(static_cast<std::size_t>(got));
    for (std::size_t i = 0; i < std::size_t(got); ++i) {
        left[i] = interleaved[i * std::size_t(info.channels)];
        // The last channel of each frame. For a one-channel file this is the same sample as the
        // left side.
        right[i] = interleaved[i * std::size_t(info.channels) + std::size_t(info.channels) - 1];
    }
    // Pitch 2 on a 44100 Hz file claims 88200 Hz, so resampling halves the length and raises the
    // sound an octave.
    double rate = double(info.samplerate) * pitch;
    r.sound.left = resampled(left, rate);
    // A one-channel file shares the converted left side instead of converting the same data twice.
    r.sound.right = r.mono ? r.sound.left : resampled(right, rate);
    return r;
}

} // namespace bz::datagen
