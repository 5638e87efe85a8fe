/*
 * Writes a PCM WAV with the standard 44-byte header, using little-endian fields from put16 and
 * put32: 44.1 kHz, two channels, three bytes per sample, with left and right samples interleaved
 * frame by frame.
 */
#include "DebugWav.h"

#include <fstream>
#include <stdexcept>

namespace bz::datagen {

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
    char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

} // namespace

void writeDebugWav(const std::string& path, const std::vector<std::int32_t>& left,
                   const std::vector<std::int32_t>& right) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw std::runtime_error("Cannot write " + path);
    // Six bytes per frame, two channels of three; right must hold at least as many samples as
    // left.
    std::uint32_t dataSize = std::uint32_t(left.size() * 6);
    out.write("RIFF", 4);
    put32(out, 36 + dataSize);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, 44100);
    put32(out, 44100 * 6);
    put16(out, 6);
    put16(out, 24);
    out.write("data", 4);
    put32(out, dataSize);
    for (std::size_t i = 0; i < left.size(); ++i)
        for (std::int32_t s : {left[i], right[i]}) {
            // Only the low 24 bits of each sample are written, so values outside the 24-bit range
            // wrap.
            char b[3] = {char(s), char(s >> 8), char(s >> 16)};
            out.write(b, 3);
        }
}

} // namespace bz::datagen
