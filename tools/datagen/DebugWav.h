#pragma once
// Plain interleaved 24-bit stereo WAV files of the generated channels, only
// for listening to and analysing them (hidden option of kdr-datagen).
#include <cstdint>
#include <string>
#include <vector>

namespace bz::datagen {

void writeDebugWav(const std::string& path, const std::vector<std::int32_t>& left,
                   const std::vector<std::int32_t>& right);

} // namespace bz::datagen
