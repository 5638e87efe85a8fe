/*
 * Converts planar 24-bit stereo through the soxr library in fixed-size chunks. Each pass widens a
 * chunk of both planes into 32-bit buffers, hands it to the library, and narrows and clamps what
 * comes back into the output's two planes. Once the input runs out, calls without input flush the
 * filter until nothing more arrives. Instance destroys the library handle on every return after
 * creation.
 */
#include "data/Resampler.h"

#include "data/SoxrLibrary.h"
#include "data/WavFormat.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bz {

namespace {

constexpr std::int64_t kChunkFrames = 2048;

// Quality 4 and any value not listed fall through to SOXR_HQ.
unsigned long recipeFor(int quality) {
    switch (quality) {
    case 1:
        return SOXR_QQ;
    case 2:
        return SOXR_LQ;
    case 3:
        return SOXR_MQ;
    case 5:
        return SOXR_VHQ;
    default:
        return SOXR_HQ;
    }
}

std::int32_t read24(const unsigned char* at) {
    const std::uint32_t raw =
        std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16;
    return static_cast<std::int32_t>(raw << 8) >> 8;
}

void write24(unsigned char* at, std::int32_t value) {
    // Clamped first, since the library's 32-bit output can exceed the 24-bit range.
    const std::int32_t v = std::clamp(value, wav::kMin24, wav::kMax24);
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
    at[2] = static_cast<unsigned char>(v >> 16);
}

struct Instance {
    const SoxrLibrary* lib;
    soxr_t soxr;
    ~Instance() { lib->destroy(soxr); }
};

} // namespace

int resampleStereo24(const unsigned char* left, const unsigned char* right, unsigned char* out,
                     std::int64_t inFrames, std::uint64_t outCapacity, std::uint64_t& produced,
                     double inRate, double outRate, unsigned channels, int quality) {
    const SoxrLibrary* lib = SoxrLibrary::get();
    if (lib == nullptr || channels != 2)
        return kResampleLibraryError;

    const soxr_io_spec_t io = lib->ioSpec(SOXR_INT32_S, SOXR_INT32_S);
    const soxr_quality_spec_t q = lib->qualitySpec(recipeFor(quality), 0);
    // Asks for a single thread for the conversion.
    const soxr_runtime_spec_t runtime = lib->runtimeSpec(1);
    soxr_error_t error = nullptr;
    soxr_t soxr = lib->create(inRate, outRate, channels, &error, &io, &q, &runtime);
    if (error != nullptr || soxr == nullptr) {
        if (soxr != nullptr)
            lib->destroy(soxr);
        return kResampleLibraryError;
    }
    Instance instance{lib, soxr};

    // Room for one chunk's output plus one frame. For example, 44100 to 48000 Hz gives 48000 /
    // 44100 * 2048 + 1 ≈ 2230.1, truncated to 2230.
    const auto chunkOut = static_cast<std::uint64_t>(outRate / inRate * kChunkFrames + 1.0);
    std::vector<std::int32_t> inL(kChunkFrames), inR(kChunkFrames), outL(chunkOut), outR(chunkOut);
    std::int32_t* inPlanes[2] = {inL.data(), inR.data()};
    std::int32_t* outPlanes[2] = {outL.data(), outR.data()};
    unsigned char* outRight = out + 3 * outCapacity;

    std::uint64_t done = 0;
    std::int64_t consumed = 0;
    std::int64_t remaining = inFrames;
    std::int64_t chunk = kChunkFrames;
    std::size_t lastOut = 0;
    // The library holds back the filter's delay until it is told that the
    // input has ended, so the run ends only after a call without input
    // that gives nothing more; with no input at all no call is made.
    bool flushed = true;
    error = nullptr;
    do {
        if (remaining <= 0 && lastOut == 0 && flushed)
            break;
        // Once remaining reaches zero, chunk becomes 0 and stays 0, because each pass takes the
        // minimum with the previous chunk.
        chunk = std::max<std::int64_t>(0, std::min(chunk, remaining));
        for (std::int64_t i = 0; i < chunk; ++i) {
            inL[i] = read24(left + 3 * (consumed + i));
            inR[i] = read24(right + 3 * (consumed + i));
        }
        std::size_t idone = 0, odone = 0;
        // No input at all tells the library that the input has ended.
        error = lib->process(soxr, chunk > 0 ? inPlanes : nullptr, std::size_t(chunk), &idone,
                             outPlanes, chunkOut, &odone);
        // Input refused with nothing given back would never end.
        if (error == nullptr && chunk > 0 && idone == 0 && odone == 0)
            error = "the resampler took no input";
        // Checked before writing, so an overflow writes nothing for this pass and leaves
        // `produced` unset.
        if (done + odone > outCapacity)
            return kResampleOverflow;
        for (std::size_t j = 0; j < odone; ++j) {
            write24(out + 3 * (done + j), outL[j]);
            write24(outRight + 3 * (done + j), outR[j]);
        }
        // Advancing by idone rather than chunk means frames the library did not take are read
        // again on the next pass.
        consumed += std::int64_t(idone);
        done += odone;
        remaining -= std::int64_t(idone);
        lastOut = odone;
        // The loop breaks only after a flush call that returned nothing. With inFrames = 0 it
        // stops before any call, leaving produced = 0 and returning kResampleOk.
        flushed = chunk == 0;
    } while (error == nullptr);

    produced = done;
    return error != nullptr ? kResampleLibraryError : kResampleOk;
}

} // namespace bz
