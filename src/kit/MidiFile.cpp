/*
 * Owns a C stream for a MIDI file, either opened from a path or adopted, and closes it once.
 */
#include "kit/MidiFile.h"

#include <utility>

namespace bz {

MidiFile::MidiFile(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "rb");
}

MidiFile::MidiFile(std::FILE* adopted) : file_(adopted) {}

MidiFile::~MidiFile() {
    if (file_ != nullptr)
        std::fclose(file_);
}

} // namespace bz
