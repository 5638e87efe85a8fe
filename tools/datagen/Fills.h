#pragma once
// One-bar fills: the linked variation's groove up to a group start, then a
// figure on the remaining groups that leads into the next downbeat.
#include "Composer.h"

#include <vector>

namespace bz::datagen {

// Fill `index` (0..23) for `linked`, the variation of the same number,
// unlike any of `earlier` where it can be.
ComposedPattern composeFill(const RhythmDef& rhythm, const ComposedPattern& linked, int index,
                            const std::vector<ComposedPattern>& earlier);

// Whether a pattern plays on the kit (kick, snare, toms, cymbals) at all.
bool usesKit(const ComposedPattern& p);

} // namespace bz::datagen
