// Feeds arbitrary bytes to the sample reader as both files of a pair.
#include "data/AudioStream.h"
#include "data/StereoReadBuffer.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const std::string& basePath() {
    static const std::string path = "/tmp/kdr_fuzz_wav_" + std::to_string(::getpid());
    return path;
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the stream's rate, so conversion is fuzzed too,
    // and whether the right file is cut short; the rest is the left file.
    if (size < 1)
        return 0;
    const double rate = data[0] & 1 ? 48000.0 : 44100.0;
    const std::size_t fileSize = size - 1;
    writeBytes(basePath() + "-L", data + 1, fileSize);
    writeBytes(basePath() + "-R", data + 1, data[0] & 2 ? fileSize / 2 : fileSize);

    bz::StereoReadBuffer buffer;
    bz::AudioStreamWav stream(basePath(), rate, buffer);
    try {
        stream.load();
    } catch (const std::runtime_error&) {
        if (stream.getFrames() != 0)
            __builtin_trap();
        return 0;
    }
    if (stream.getSize() != 6 * stream.getFrames())
        __builtin_trap();
    // Touch every byte so the sanitizer sees any overrun.
    unsigned sum = 0;
    for (std::uint64_t i = 0; i < stream.getSize(); ++i)
        sum += stream.getData()[i];
    return static_cast<int>(sum & 0);
}
