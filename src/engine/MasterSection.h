#pragma once
// The eight output-pair limiters with their shared settings, and the block's
// meter values.
#include "audio/AudioData.h"
#include "engine/Limiter.h"

#include <array>
#include <cstdint>

namespace bz::audio {

struct MeterValues {
    float left = 0.0f;  // 1 + peak in dB / 40 over the even channels
    float right = 0.0f; // the same over the odd channels
};

class MasterSection {
  public:
    static constexpr std::int32_t kPairCount = 8;

    // Reads `params`, which must outlive the section. Any thread.
    explicit MasterSection(const AudioData& params) : params(params) {}

    static constexpr std::uint32_t kAllPairs = 0xFF;

    // When "Limiter On/Off" is on: takes up changed "Limiter" and "Make Up"
    // values, then limits the eight pairs of `work` (channels 2p, 2p + 1) in
    // place. Pairs whose bit (1 << p) is clear in `soundPairs` are silent:
    // their buffers are not read, and their limiter's gains recover as over
    // silence. When off the pairs pass unchanged and the limiters keep their
    // state. Audio thread.
    void process(double* const* work, std::int32_t frames, std::uint32_t soundPairs = kAllPairs);
    // The limiters' attack and release for a sample rate. Audio thread,
    // between blocks.
    void setSampleRate(float rate);
    // Brings the drive and make-up of all eight limiters up to date. Audio thread.
    void updateSettings();

    // The meter values of a block; pairs not in `soundPairs` are silent.
    // Audio thread.
    static MeterValues measure(const double* const* work, std::int32_t frames,
                               std::uint32_t soundPairs = kAllPairs);
    // 1 + peak in dB / 40, unclamped: 1 at full scale, above 1 for an
    // overload, minus infinity for silence. Any thread.
    static float meterValue(float peak);

    const Limiter& getLimiter(std::int32_t pair) const { return limiters[pair]; } // audio thread

  private:
    const AudioData& params;
    std::array<Limiter, kPairCount> limiters{};
    double lastLimiter = 1e-10;
    double lastMakeUp = 1e-10;
};

} // namespace bz::audio
