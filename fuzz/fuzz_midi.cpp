// Feeds arbitrary bytes to the rhythm file reader: it must either read them
// or raise one of its int codes, and every pattern it keeps must be usable.
#include "kit/KdrMidiFileRead.h"
#include "kit/RhythmLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a stream: one over the input's own bytes.
    std::FILE* file = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb")
                               : fmemopen(nullptr, 1, "rb");
    if (file == nullptr)
        return 0;

    bz::KdrMidiFileRead reader(file);
    try {
        reader.read();
    } catch (int) {
        return 0;
    }
    if (!(reader.numerator() > 0.0) || !(reader.denominator() > 0.0))
        __builtin_trap();
    for (const bz::Pattern& pattern : reader.patterns()) {
        if (pattern.events.empty() || !std::isfinite(pattern.length) || pattern.length < 0.0 ||
            pattern.channel < 1 || pattern.channel > 16)
            __builtin_trap();
        for (const bz::Event& event : pattern.events)
            if (!std::isfinite(event.beat) || event.beat < 0.0)
                __builtin_trap();
    }
    bz::Rhythm rhythm =
        bz::makeRhythm(std::move(reader.patterns()), reader.numerator(), reader.denominator());
    (void)rhythm;
    return 0;
}
