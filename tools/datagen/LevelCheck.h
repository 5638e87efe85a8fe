#pragma once
// The level a kit reaches at the mixer's default settings (instrument volume
// 0.75, reverb sends 0.47 or 0.75, global reverb 0.4, master 1, no limiter)
// when kick, snare, closed hi-hat and crash are struck together at full force.
#include "Kits.h"
#include "SampleFactory.h"

namespace bz::datagen {

double fullKitPeakDb(const KitDef& kit, const SampleReport& report);

} // namespace bz::datagen
