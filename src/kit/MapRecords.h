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
    MapPart(const std::string& partName, const boost::shared_ptr<Part>& part,
            std::uint32_t velStart, std::uint32_t velEnd)
        : partName(partName), part(part), velStart(velStart), velEnd(velEnd) {}

    std::string partName;
    boost::shared_ptr<Part> part;
    std::uint32_t velStart;
    std::uint32_t velEnd;
};

struct Key {
    std::vector<boost::shared_ptr<MapPart>> mapParts;

    // Whether two slots play the same: the same key object, or keys that
    // list the same parts with the same bounds (kits sharing instruments
    // have a key object each). Null is an empty slot.
    static bool playSame(const Key* a, const Key* b) {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr || a->mapParts.size() != b->mapParts.size())
            return false;
        for (std::size_t i = 0; i < a->mapParts.size(); ++i) {
            const MapPart& x = *a->mapParts[i];
            const MapPart& y = *b->mapParts[i];
            if (x.part != y.part || x.velStart != y.velStart || x.velEnd != y.velEnd)
                return false;
        }
        return true;
    }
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
