#pragma once
// Writes data/SetupData.xml: the velocity group, the samples with their
// direct and "Reverb" channels, layers, parts, instruments, the twelve kits
// and one key map per kit, named like the kit.
#include <string>

namespace bz::datagen {

void writeSetupXml(const std::string& path);

// The velocity group every part uses.
inline const std::string kVelocityGroup = "Layers5";
// Channel name of the close microphones (the engine treats "Reverb" apart).
inline const std::string kDirectChannel = "Direct";

} // namespace bz::datagen
