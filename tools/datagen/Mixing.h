#pragma once
// The "Processed" mix of a close-miked hit: equalised, compressed,
// saturated and gated tighter than the natural recording.
#include "Dsp.h"
#include "Kits.h"

namespace bz::datagen {

Stereo processed(const Stereo& natural, Treatment treatment);

// Shortens a sound to `seconds`, fading its last fifth.
void limitLength(Stereo& signal, double seconds);

} // namespace bz::datagen
