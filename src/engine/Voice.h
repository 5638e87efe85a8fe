#pragma once
// One sounding sample channel of a hit, and the view of the sample data it
// plays.
#include "data/Int24.h"

#include <cstdint>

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
