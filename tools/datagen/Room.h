#pragma once
// The room microphones: a feedback-delay-network reverberator that turns a
// dry hit into the wet, decorrelated stereo tail of its "Reverb" channel.
#include "Dsp.h"

#include <string>

namespace bz::datagen {

struct RoomSpec {
    std::string name;  // file-name prefix of the room's channels
    double rt60;       // reverberation time, seconds
    double size;       // scales the delay lines (1 = a mid-sized studio room)
    double damping;    // high-frequency loss in the walls, Hz
    double preDelayMs; // distance of the room microphones
    double earlyLevel; // level of the first reflections
    double level;      // output level relative to the dry hit
};

// Wet output only, as long as the dry input plus the audible tail.
Stereo reverberate(const Stereo& dry, const RoomSpec& room);

} // namespace bz::datagen
