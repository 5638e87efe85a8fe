#pragma once
// Key maps: 200 key slots, each holding the parts that a note plays.
#include "kit/KitRecords.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bz {

// velStart and velEnd are kept as written in the setup file; the velocity
// of a hit is resolved through the part's velocity group.
struct MapPart {
    MapPart(const std::string& partName, const boost::shared_ptr<Part>& part, std::uint32_t velStart,
        std::uint32_t velEnd)
        : partName(partName), part(part), velStart(velStart), velEnd(velEnd)
    {
    }

    std::string partName;
    boost::shared_ptr<Part> part;
    std::uint32_t velStart;
    std::uint32_t velEnd;
};

struct Key {
    std::vector<boost::shared_ptr<MapPart>> mapParts;
};

// Slots are indexed by note number; an empty slot is null.
struct Map {
    static constexpr int kKeyCount = 200;

    explicit Map(const std::string& name) : name(name) {}

    static bool isKeyNumber(int number) { return number >= 0 && number < kKeyCount; }

    std::string name;
    std::array<boost::shared_ptr<Key>, kKeyCount> keys;
};

} // namespace bz
