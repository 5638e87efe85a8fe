#pragma once
// One sounding sample channel of a hit, and the view of the sample data it
// plays.
#include <cstdint>
#include <cstring>

namespace bz::audio {

// A loaded stereo sample as the voices read it: planar signed 24-bit
// little-endian, the left plane (`frames` × 3 bytes) directly followed by the
// right plane. `reverb` marks a channel named "Reverb". `tailPeaks`, when
// set, holds for every run of kTailChunkFrames frames the largest |value| of
// either plane from that run's first frame to the end of the sample; the
// voices use it to end once nothing audible is left.
struct SampleView {
    static constexpr std::int32_t kTailChunkShift = 10;
    static constexpr std::int32_t kTailChunkFrames = 1 << kTailChunkShift;

    const std::uint8_t* data = nullptr;
    std::int32_t frames = 0;
    bool reverb = false;
    const std::int32_t* tailPeaks = nullptr;
};

// Frame `i` of one plane as a signed 24-bit value.
inline std::int32_t readInt24(const std::uint8_t* plane, std::int32_t i) {
    const std::uint8_t* p = plane + 3 * static_cast<std::int64_t>(i);
    return static_cast<std::int32_t>(static_cast<std::int8_t>(p[2])) * 65536 +
           static_cast<std::int32_t>(p[1]) * 256 + static_cast<std::int32_t>(p[0]);
}

// The same through one 4-byte load, for the render loop. Left plane: reads
// the byte after the frame (the right plane follows, so it is always there).
inline std::int32_t readLeftInt24(const std::uint8_t* frame) {
    std::uint32_t v;
    std::memcpy(&v, frame, 4);
    return static_cast<std::int32_t>(v << 8) >> 8;
}
// Right plane: reads the byte before the frame (the left plane precedes it).
inline std::int32_t readRightInt24(const std::uint8_t* frame) {
    std::uint32_t v;
    std::memcpy(&v, frame - 1, 4);
    return static_cast<std::int32_t>(v) >> 8;
}

// A voice record. Lives in the voice pool; linked into the voice list in
// order of creation and into the list of its note.
struct Voice {
    std::int32_t note = -1;
    bool active = false;         // cleared when choked
    bool held = false;           // cleared when choked, also with the sustain pedal down
    bool stolen = false;         // fading out to make room; no longer counts against the limit
    std::int32_t velocity = 0;   // 0..127: velocity × 127 / upper bound of the layer's range
    std::int32_t startDelay = 0; // frames to wait before the first sample
    std::int32_t fadeDelay = 0;  // frames of the coming block before the fade begins
    std::int32_t framesRemaining = 0;
    std::int32_t readPosition = 0;
    std::int32_t length = 0;     // frames per plane
    std::int32_t instrument = 0; // 1..8
    float gain = 1.0f;
    float gainStep = 0.0f; // subtracted before every sample while fading
    const std::uint8_t* data = nullptr;
    const std::int32_t* tailPeaks = nullptr;
    bool reverb = false;

    bool fading() const { return gainStep > 0.0f; }

    Voice* prev = nullptr;
    Voice* next = nullptr;
    Voice* notePrev = nullptr;
    Voice* noteNext = nullptr;
};

} // namespace bz::audio
