#pragma once
// The key maps by name. Part names are resolved in the parts table of the
// KitData this was created with, which must outlive it.
#include "kit/KitData.h"
#include "kit/MapRecords.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace bz {

class MapData {
  public:
    explicit MapData(const NameTable<Part>& parts) : parts_(parts) {}
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    // Building. Each raises std::logic_error on the first failed check and
    // then changes nothing; key numbers outside 0 to 199 are refused.
    // Construction thread (addMap also by kit loading's constructor).
    void addMap(const std::string& name);
    void addKey(const std::string& map, int number);
    void addKeyPart(const std::string& map, int number, const std::string& partName,
                    std::uint32_t velStart, std::uint32_t velEnd);

    // The map of that name, or null. Any thread.
    boost::shared_ptr<Map> findMap(const std::string& name) const;
    bool hasMap(const std::string& name) const { return maps_.count(name) != 0; } // any thread
    const NameTable<Map>& getMaps() const { return maps_; }                       // any thread

  private:
    NameTable<Map> maps_;
    const NameTable<Part>& parts_;
};

} // namespace bz
