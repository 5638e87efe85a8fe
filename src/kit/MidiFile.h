#pragma once
// A MIDI file opened for reading raw bytes.
#include <cstdio>
#include <string>

namespace bz {

class MidiFile {
  public:
    // Opens `path` for reading raw bytes; check isOpen(). Any thread.
    explicit MidiFile(std::string path);
    // Takes ownership of a stream already open for reading (may be null). Any thread.
    explicit MidiFile(std::FILE* adopted);
    MidiFile(const MidiFile&) = delete;
    MidiFile& operator=(const MidiFile&) = delete;
    virtual ~MidiFile();

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

  protected:
    std::FILE* file_ = nullptr;
    std::string path_;
};

} // namespace bz
