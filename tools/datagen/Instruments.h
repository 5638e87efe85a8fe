#pragma once
// Acoustic models of the few sounds no packaged recording has. Each function
// returns the dry sound of one hit at velocity `v` (0..1], mono, before
// placement and level. Harder hits are brighter and start faster.
#include "Dsp.h"

namespace bz::datagen {

// A frame drum's open stroke; the bendir adds its snare string.
Mono frameDoum(double f0, double decay, double v, Random& random);
Mono bendir(double f0, double v, Random& random);

// Two finger cymbals struck edge to edge.
Mono zills(double v, Random& random);

} // namespace bz::datagen
