#include "data/SampleScrambler.h"

#include "platform/Paths.h"

namespace bz {

SampleScrambler::SampleScrambler(const std::string& path) {
    const std::string text = keyText(path);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        sum += static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) *
               static_cast<std::uint32_t>(i + 1) * 10u;
    seed_ = static_cast<std::int32_t>(sum);
}

std::string SampleScrambler::keyText(const std::string& path) {
    std::string text = platform::fileName(path) + kKey;
    if (text.size() > kMaxKeyText)
        text.resize(kMaxKeyText);
    return text;
}

void SampleScrambler::apply(unsigned char* buffer, std::uint64_t length) const {
    // Not the minimal-standard generator: only the product, no subtraction.
    // The seed stays below 48271 * 44488 < 2^31, so it never turns negative.
    std::uint32_t seed = static_cast<std::uint32_t>(seed_);
    for (std::uint64_t k = 0; k < length; ++k) {
        seed = 48271u * (seed % 44488u);
        buffer[k] ^= static_cast<unsigned char>(seed % 256u);
    }
}

} // namespace bz
