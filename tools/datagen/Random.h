#pragma once
// Deterministic pseudo-random numbers for the generator: every sound and
// pattern seeds its own generator from a name, so output never depends on
// thread scheduling or run order.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace bz::datagen {

class Random {
  public:
    explicit Random(std::uint64_t seed) : state(seed ^ 0x9E3779B97F4A7C15ull) { next(); }

    // FNV-1a of a name, for seeding from sound or pattern names.
    static std::uint64_t hash(std::string_view text) {
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    }

    std::uint64_t next() { // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }                                // [-1, 1)
    int integer(int lo, int hi) { return lo + int(uniform() * double(hi - lo + 1)); } // [lo, hi]

    double gauss() {
        double u1 = uniform(), u2 = uniform();
        if (u1 < 1e-300)
            u1 = 1e-300;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

  private:
    std::uint64_t state;
};

} // namespace bz::datagen
