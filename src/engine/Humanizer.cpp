#include "engine/Humanizer.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <random>

namespace bz::audio {

namespace {

// The generator and the flag that keeps two audio threads from stepping it
// at the same moment. The flag is held for one generator step only, and no
// holder ever waits for anything else, so a contending thread spins for a
// few nanoseconds at most.
struct SharedGenerator {
    std::mt19937 engine{static_cast<std::uint32_t>(std::time(nullptr))};
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
};

SharedGenerator& sharedGenerator() {
    static SharedGenerator generator; // seeded at first use
    return generator;
}

} // namespace

std::uint32_t Humanizer::processWideNext() {
    SharedGenerator& generator = sharedGenerator();
    while (generator.busy.test_and_set(std::memory_order_acquire)) {
    }
    const std::uint32_t word = static_cast<std::uint32_t>(generator.engine());
    generator.busy.clear(std::memory_order_release);
    return word;
}

double Humanizer::draw() {
    for (;;) {
        const std::uint32_t word = source ? source->next() : processWideNext();
        const double r = static_cast<double>(word) * (1.0 / 4294967296.0) * 0.1 - 0.05;
        if (r < 0.05)
            return r;
    }
}

int Humanizer::offset(float amount, float rate) {
    const double r = draw();
    const double samples = static_cast<double>(amount) * r * static_cast<double>(rate);
    if (!(std::fabs(samples) < 1.0e9)) // odd rates or amounts, NaN included
        return 0;
    return static_cast<int>(samples);
}

} // namespace bz::audio
