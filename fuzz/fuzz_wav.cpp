// Feeds arbitrary bytes to the sample reader as the two files of a pair.
// The files live in memory; a private folder holds the two names that lead
// to them and goes when the run ends.
#include "data/AudioStream.h"
#include "data/StereoReadBuffer.h"

#include "MemoryFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

class SamplePair {
  public:
    SamplePair() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kdr-fuzz-wav-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        std::filesystem::create_symlink(left.path(), base() + "-L");
        std::filesystem::create_symlink(right.path(), base() + "-R");
    }
    ~SamplePair() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string base() const { return folder_ + "/sample"; }

    kdrfuzz::MemoryFile left;
    kdrfuzz::MemoryFile right;

  private:
    std::string folder_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the stream's rate, so conversion is fuzzed too,
    // and what the right file is: the left file, the left file cut short, or
    // the second half of the input (a header of its own).
    if (size < 1)
        return 0;
    static SamplePair pair;
    const double rate = data[0] & 1 ? 48000.0 : 44100.0;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    if (data[0] & 4) {
        const std::size_t half = bodySize / 2;
        pair.left.set(body, half);
        pair.right.set(body + half, bodySize - half);
    } else {
        pair.left.set(body, bodySize);
        pair.right.set(body, data[0] & 2 ? bodySize / 2 : bodySize);
    }

    bz::StereoReadBuffer buffer;
    bz::AudioStreamWav stream(pair.base(), rate, buffer);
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
