#include "data/SampleScrambler.h"

#include "platform/Paths.h"

#include <algorithm>
#include <array>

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

namespace {

constexpr std::uint32_t kModulus = 44488;
constexpr std::uint32_t kMultiplier = 48271;
// 48271 * x mod 44488 = 3783 * x mod 44488.
constexpr std::uint32_t kStep = kMultiplier % kModulus;
// Carmichael's lambda(44488 = 8 * 67 * 83) = lcm(2, 66, 82).
constexpr std::size_t kMaxPeriod = 2706;

constexpr std::uint32_t powMod(std::uint32_t base, std::size_t exponent, std::uint32_t m) {
    std::uint64_t result = 1;
    for (std::size_t i = 0; i < exponent; ++i)
        result = result * base % m;
    return static_cast<std::uint32_t>(result);
}
static_assert(powMod(kStep, kMaxPeriod, kModulus) == 1);

} // namespace

void SampleScrambler::apply(unsigned char* buffer, std::uint64_t length) const {
    // The generator: seed = 48271 * (seed mod 44488), and byte k is XORed
    // with the seed after k + 1 steps, mod 256. It is only the product, not
    // the minimal-standard generator; the seed stays below 2^31.
    // With x = seed mod 44488 a step is x' = 3783 * x mod 44488, a
    // bijection whose order divides 2706: the key bytes repeat with a period
    // of at most 2706. One period is generated, then XORed over the buffer.
    // Four interleaved runs of the generator (each steps by the fourth
    // power) so that the steps do not wait on each other.
    constexpr std::uint32_t kStep4 = powMod(kStep, 4, kModulus);
    std::array<unsigned char, kMaxPeriod> key;
    const std::uint32_t first = static_cast<std::uint32_t>(seed_) % kModulus;
    std::uint32_t x[4] = {first, 0, 0, 0};
    for (int j = 1; j < 4; ++j)
        x[j] = kStep * x[j - 1] % kModulus;
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(length, static_cast<std::uint64_t>(key.size())));
    std::size_t period = 0;
    bool closed = false;
    while (period < wanted && !closed) {
        for (int j = 0; j < 4 && period < wanted; ++j) {
            if (period > 0 && x[j] == first) { // the sequence repeats from here
                closed = true;
                break;
            }
            key[period++] = static_cast<unsigned char>(kMultiplier * x[j]);
        }
        for (std::uint32_t& v : x)
            v = kStep4 * v % kModulus;
    }
    for (std::uint64_t k = 0; k < length; k += period) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(period, length - k));
        for (std::size_t i = 0; i < n; ++i)
            buffer[k + i] ^= key[i];
    }
}

} // namespace bz
