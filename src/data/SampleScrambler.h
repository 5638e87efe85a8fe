#pragma once
// The XOR scrambling of the first part of a sample file's data. The same
// routine scrambles and unscrambles.
#include <cstddef>
#include <cstdint>
#include <string>

namespace bz {

class SampleScrambler {
  public:
    // Our product's key. Every sample file ever written depends on it:
    // never change it.
    static constexpr char kKey[] = "Kd7#vRz!Brn-Dvl~Drm@pq2$Xw9&Lh";
    static_assert(sizeof(kKey) == 31, "the key has 30 characters");

    // The longest key text; longer ones are cut to this length.
    static constexpr std::size_t kMaxKeyText = 131;

    // Sets up the generator for the file at `path`. Any thread.
    explicit SampleScrambler(const std::string& path);

    // The key text of a file: its own name (the last path component,
    // whatever the folder) followed by the key. Any thread.
    static std::string keyText(const std::string& path);

    // How many leading bytes of a file's sample data are scrambled, for a
    // sample of `frames` 3-byte frames.
    static std::uint64_t scrambledBytes(std::uint64_t frames) { return frames * 3 / 6; }

    // XORs `length` bytes in place, starting the generator from the seed.
    void apply(unsigned char* buffer, std::uint64_t length) const;

    std::int32_t seed() const { return seed_; }

  private:
    std::int32_t seed_;
};

} // namespace bz
