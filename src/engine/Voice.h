#pragma once
// One sounding sample channel of a hit, and the view of the sample data it
// plays.
#include <cstdint>

namespace bz::audio {

// A loaded stereo sample as the voices read it: planar signed 24-bit
// little-endian, the left plane (`frames` × 3 bytes) directly followed by the
// right plane. `reverb` marks a channel named "Reverb".
struct SampleView {
    const std::uint8_t* data = nullptr;
    std::int32_t frames = 0;
    bool reverb = false;
};

// Frame `i` of one plane as a signed 24-bit value.
inline std::int32_t readInt24(const std::uint8_t* plane, std::int32_t i) {
    const std::uint8_t* p = plane + 3 * static_cast<std::int64_t>(i);
    return static_cast<std::int32_t>(static_cast<std::int8_t>(p[2])) * 65536 +
           static_cast<std::int32_t>(p[1]) * 256 + static_cast<std::int32_t>(p[0]);
}

// A voice record. Lives in the voice pool; linked into the voice list in
// order of creation.
struct Voice {
    std::int32_t note = -1;
    bool active = false;         // cleared when choked
    bool held = false;           // cleared when choked, also with the sustain pedal down
    std::int32_t velocity = 0;   // 0..127: velocity × 127 / upper bound of the layer's range
    std::int32_t startDelay = 0; // frames to wait before the first sample
    std::int32_t framesRemaining = 0;
    std::int32_t readPosition = 0;
    std::int32_t length = 0;     // frames per plane
    std::int32_t instrument = 0; // 1..8
    float gain = 1.0f;
    float gainStep = 0.0f; // subtracted before every sample while fading
    const std::uint8_t* data = nullptr;
    bool reverb = false;

    Voice* prev = nullptr;
    Voice* next = nullptr;
};

} // namespace bz::audio
