#include "data/AudioStream.h"

#include "data/Int24Peak.h"
#include "data/Resampler.h"
#include "data/SampleScrambler.h"
#include "data/SoxrLibrary.h"
#include "data/StereoReadBuffer.h"
#include "data/WavFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace bz {

namespace {

// Rates outside this range are not converted from or to: a file rate
// there is taken as corrupt, a stream rate there leaves the file's rate.
// The bounds also bound the growth of a sample by conversion.
constexpr double kMinRate = 1000.0;
constexpr double kMaxRate = 1000000.0;

bool rateInRange(double rate) {
    return rate >= kMinRate && rate <= kMaxRate;
}

// Reads one channel's plane of `frames` samples and unscrambles what was
// read. A read error leaves silence in the rest of the plane.
void readPlane(WavFileReader& file, const std::string& path, unsigned char* plane,
               std::uint64_t frames) {
    const std::uint64_t bytes = 3 * frames;
    const std::uint64_t got = file.read(plane, bytes);
    SampleScrambler(path).apply(plane, std::min(got, SampleScrambler::scrambledBytes(frames)));
    std::memset(plane + got, 0, bytes - got);
    file.close();
}

} // namespace

void AudioStreamInt24::setData(std::unique_ptr<unsigned char[]> planar, std::uint64_t count) {
    data = std::move(planar);
    frames = count;
    channels = 2;
    measureTail();
}

void measureTailPeaks(const unsigned char* planar, std::uint64_t frames,
                      std::vector<std::int32_t>& peaks) {
    peaks.clear();
    if (planar == nullptr || frames == 0)
        return;
    const std::uint64_t chunk = AudioStream::kTailChunkFrames;
    peaks.assign((frames + chunk - 1) / chunk, 0);
    for (std::uint64_t start = 0, c = 0; start < frames; start += chunk, ++c)
        peaks[c] = peakInt24(planar, frames, start, std::min(frames, start + chunk));
    // From each run to the end of the sample.
    for (std::size_t c = peaks.size() - 1; c-- > 0;)
        peaks[c] = std::max(peaks[c], peaks[c + 1]);
}

void AudioStreamInt24::measureTail() {
    measureTailPeaks(data.get(), frames, tailPeaks);
}

void AudioStreamWav::load() {
    try {
        loadPair();
    } catch (...) {
        frames = 0;
        data.reset();
        tailPeaks.clear();
        throw;
    }
}

void AudioStreamWav::loadPair() {
    const std::string leftPath = fileName + "-L";
    const std::string rightPath = fileName + "-R";

    WavFileReader leftFile;
    leftFile.open(leftPath);
    const std::uint64_t fileFrames = leftFile.dataBytes() / leftFile.blockAlign();
    const std::uint32_t fileRate = leftFile.sampleRate();

    // The stream's rate counts in whole samples per second; nothing needs
    // converting in an empty sample.
    bool converting = fileFrames > 0 && rateInRange(sampleRate) &&
                      static_cast<std::uint32_t>(std::trunc(sampleRate)) != fileRate;
    if (converting && !rateInRange(fileRate)) {
        leftFile.close();
        throw std::runtime_error(WavFileReader::corruptError(leftPath));
    }
    if (converting && SoxrLibrary::get() == nullptr)
        converting = false;

    // Without conversion the planes are read straight into the sample's data.
    std::unique_ptr<unsigned char[]> planar;
    unsigned char* left;
    unsigned char* right;
    if (converting) {
        readBuffer->reserve(fileFrames);
        left = readBuffer->left();
        right = readBuffer->right();
    } else {
        planar.reset(new unsigned char[6 * fileFrames]);
        left = planar.get();
        right = left + 3 * fileFrames;
    }

    WavFileReader rightFile;
    rightFile.open(rightPath);
    // Each file is scrambled over its own length: a right file of another
    // length would come out as noise.
    if (rightFile.dataBytes() != leftFile.dataBytes()) {
        rightFile.close();
        throw std::runtime_error(
            WavFileReader::corruptError(rightPath, "its length differs from the left file's"));
    }
    readPlane(leftFile, leftPath, left, fileFrames);
    readPlane(rightFile, rightPath, right, fileFrames);

    channels = 2;
    if (!converting) {
        data = std::move(planar);
        frames = fileFrames;
    } else {
        convert(fileRate, fileFrames);
    }
    measureTail();
}

void AudioStreamWav::convert(std::uint32_t fileRate, std::uint64_t fileFrames) {
    const double ratio = sampleRate / fileRate;
    const auto outCapacity = static_cast<std::uint64_t>(double(fileFrames) * ratio + 1.0);
    std::unique_ptr<unsigned char[]> planar(new unsigned char[6 * outCapacity]);
    std::uint64_t produced = 0;
    // A failed conversion leaves the frames made so far (none when it
    // could not start).
    resampleStereo24(readBuffer->left(), readBuffer->right(), planar.get(),
                     static_cast<std::int64_t>(fileFrames), outCapacity, produced, fileRate,
                     sampleRate, 2, kResampleQualityHigh);
    // The right plane was written after room for outCapacity frames: move
    // it to follow the left plane directly.
    if (produced < outCapacity)
        std::memmove(planar.get() + 3 * produced, planar.get() + 3 * outCapacity, 3 * produced);
    data = std::move(planar);
    frames = produced;
}

} // namespace bz
