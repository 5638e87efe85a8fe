#pragma once
// The random timing of "Humanize": a shift of up to ±0.05 s per hit, drawn
// from one process-wide 32-bit Mersenne Twister that is seeded once, at its
// first use, with the time in whole seconds.
#include <cstdint>

namespace bz::audio {

// A source of uniformly distributed 32-bit words; lets tests script draws.
class RandomSource {
  public:
    virtual std::uint32_t next() = 0; // audio thread
  protected:
    ~RandomSource() = default;
};

class Humanizer {
  public:
    // Draws from `source`, or from the process-wide generator when null.
    // The source is not owned. Any thread.
    explicit Humanizer(RandomSource* source = nullptr) : source(source) {}

    // A value uniform over [-0.05, 0.05): one 32-bit word u gives
    // u * 2^-32 * 0.1 - 0.05; a value not below 0.05 is drawn again.
    // Audio thread.
    double draw();

    // amount * draw() * rate in seconds-to-samples, truncated toward zero.
    // One draw per call, also when amount is 0. Audio thread.
    int offset(float amount, float rate);

    // The next word of the process-wide generator. Safe from several
    // audio threads at once (plug-in instances share the generator).
    static std::uint32_t processWideNext();

  private:
    RandomSource* source;
};

} // namespace bz::audio
