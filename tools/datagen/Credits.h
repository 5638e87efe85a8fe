#pragma once
// The credits and licence terms of the generated data folder: which
// recorded library each kit's sounds come from, its authors and licence.
#include <string>

namespace bz::datagen {

// The text of OUT_DIR/CREDITS.
std::string creditsText();

// Writes OUT_DIR/CREDITS and OUT_DIR/data/LICENSE (the terms in short,
// pointing to CREDITS).
void writeCredits(const std::string& outDir);

} // namespace bz::datagen
