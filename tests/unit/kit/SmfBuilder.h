#pragma once
// Builds small Standard MIDI Files byte by byte for the reader's tests.
#include "support/TempFolder.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace smf {

using Bytes = std::vector<std::uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        for (std::uint8_t b : p)
            out.push_back(b);
    return out;
}

inline Bytes be32(std::uint32_t v) {
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

inline Bytes vlq(std::uint32_t v) {
    Bytes out{std::uint8_t(v & 0x7F)};
    while (v >>= 7)
        out.insert(out.begin(), std::uint8_t(0x80 | (v & 0x7F)));
    return out;
}

inline Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    return cat({{'M', 'T', 'h', 'd'},
                be32(6),
                {std::uint8_t(format >> 8), std::uint8_t(format), std::uint8_t(tracks >> 8),
                 std::uint8_t(tracks), std::uint8_t(division >> 8), std::uint8_t(division)}});
}

// A track chunk around `events`; the caller writes the end-of-track event.
inline Bytes track(const Bytes& events) {
    return cat({{'M', 'T', 'r', 'k'}, be32(std::uint32_t(events.size())), events});
}

inline Bytes noteOn(std::uint32_t delta, int channel, int note, int velocity) {
    return cat({vlq(delta),
                {std::uint8_t(0x90 | (channel - 1)), std::uint8_t(note), std::uint8_t(velocity)}});
}

inline Bytes timeSignature(std::uint32_t delta, int numerator, int denominatorPower) {
    return cat(
        {vlq(delta),
         {0xFF, 0x58, 0x04, std::uint8_t(numerator), std::uint8_t(denominatorPower), 24, 8}});
}

inline Bytes endOfTrack(std::uint32_t delta = 0) {
    return cat({vlq(delta), {0xFF, 0x2F, 0x00}});
}

// A format-1 file at 480 ticks per quarter note.
inline Bytes file(std::initializer_list<Bytes> tracks) {
    Bytes out = header(1, std::uint16_t(tracks.size()), 480);
    for (const Bytes& t : tracks) {
        out = cat({out, track(t)});
    }
    return out;
}

} // namespace smf

#include "kit/KdrMidiFileRead.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace smf {

// An unnamed temporary file holding `bytes`, positioned at its start.
inline std::FILE* tempStream(const Bytes& bytes) {
    std::FILE* f = std::tmpfile();
    if (f != nullptr) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
    }
    return f;
}

// Runs the rhythm reader over `bytes`; raises the reader's int code.
struct Read {
    explicit Read(const Bytes& bytes) : reader(tempStream(bytes)) { reader.read(); }
    bz::KdrMidiFileRead reader;
};

// The reader's error code for `bytes`, or 0 when it reads them.
inline int errorOf(const Bytes& bytes) {
    try {
        Read read(bytes);
    } catch (int code) {
        return code;
    }
    return 0;
}

// A fresh folder under the system's temporary folder with a data/ folder in
// it, removed on destruction.
struct TempFolder {
    TempFolder() { std::filesystem::create_directories(path / "data"); }
    void write(const std::string& relative, const Bytes& bytes) const {
        std::ofstream out(path / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    kdrtest::TempFolder folder{"kdr_rhythm_"};
    std::filesystem::path path{folder.path()};
};

} // namespace smf
