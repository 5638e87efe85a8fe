#pragma once
// The fade speeds of a choked or stolen voice, in gain units per sample.
namespace bz::audio {

struct FadeSteps {
    float hiHatChoke = 0.0f;  // open hi-hat cut by a closed one: 1.0 fades in 0.133 s
    float release = 0.0f;     // retriggered note: 1.0 fades in 2.5 s
    float heldRelease = 0.0f; // voice choked under the sustain pedal, pedal lifted: 0.05 s
    float steal = 0.0f;       // voice stolen to make room for a new one: 5 ms

    static FadeSteps forRate(float rate) {
        FadeSteps steps;
        steps.hiHatChoke = 1.0f / (rate / 7.5f);
        steps.release = 1.0f / (rate * 2.5f);
        steps.heldRelease = 1.0f / (rate / 20.0f);
        steps.steal = 1.0f / (rate * 0.005f);
        return steps;
    }
};

} // namespace bz::audio
