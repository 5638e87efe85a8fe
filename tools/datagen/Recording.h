#pragma once
// Recorded drum hits from the packaged sample libraries, read at build time:
// one file, converted to 44.1 kHz (optionally re-pitched), as a stereo pair.
#include "Dsp.h"

#include <string>

namespace bz::datagen {

struct Recording {
    Stereo sound;
    bool mono = false; // the file had one channel (both sides hold it)
};

// Reads `path` (any format libsndfile knows: WAV, AIFF, FLAC). `pitch` > 1
// plays the recording faster and higher, as a smaller drum of the same make.
// Raises std::runtime_error naming the file when it cannot be read.
Recording readRecording(const std::string& path, double pitch = 1.0);

// Converts `signal` from `fromRate` to the generator's rate.
Mono resampled(const Mono& signal, double fromRate);

} // namespace bz::datagen
