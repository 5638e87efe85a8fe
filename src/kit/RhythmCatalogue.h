#pragma once
// The fixed tables of what the instrument offers: the 36 rhythms with their
// pattern file numbers and display texts, and the 12 kit names under which
// kits are requested from the kit library.
#include <cstdint>
#include <span>
#include <string>

namespace bz {

// One row of the rhythm table. Display texts only, apart from `fileNumber`,
// which names the rhythm's pattern file "data/<fileNumber>.mid".
struct RhythmInfo {
    RhythmInfo(std::string name, std::string fileNumber, std::string tempoRange,
               std::string timeSignature, std::uint32_t group);
    RhythmInfo(const RhythmInfo&) = default;
    RhythmInfo& operator=(const RhythmInfo&) = default;
    virtual ~RhythmInfo();

    std::string name;
    std::string fileNumber;    // "100" + index, three digits
    std::string tempoRange;    // beats per minute, e.g. "80-120"
    std::string timeSignature; // e.g. "7/8 (2+2+3)"
    std::uint32_t group;       // 0, 1 or 2: the "Instrument" linked to this rhythm
};

inline constexpr int kRhythmCount = 36;
inline constexpr int kKitNameCount = 12;

// The whole rhythm table in index order. Any thread.
std::span<const RhythmInfo, kRhythmCount> rhythmCatalogue();

// Rhythm entry 0..35; raises std::out_of_range for any other index. Any thread.
const RhythmInfo& rhythmInfo(int index);

// Kit name 0..11: "Instrument" (0..5), plus 6 for the processed sound.
// Raises std::out_of_range for any other index. Any thread.
const std::string& kitName(int index);

} // namespace bz
