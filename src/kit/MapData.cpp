/*
 * Builds the key maps by name and links each key's entries to parts in the shared parts table.
 * addMap must come before addKey on that map, and addKey before addKeyPart on that key. Each step
 * checks the map, then the key number, then the key or part, and raises a logic_error on the first
 * failure before anything changes.
 */
#include "kit/MapData.h"

#include "kit/KitError.h"

namespace bz {

namespace {

const char kPrefix[] = "MapData::";

Map& existingMap(const NameTable<Map>& maps, const std::string& name, const char* operation) {
    auto found = maps.find(name);
    if (found == maps.end())
        throwKitError(kPrefix, operation, ": The map name does not exist : ", name);
    return *found->second;
}

void requireKeyNumber(int number, const char* operation) {
    if (!Map::isKeyNumber(number))
        throwKitError(kPrefix, operation, ": The key number is out of range : ", number);
}

} // namespace

void MapData::addMap(const std::string& name) {
    if (maps_.count(name) != 0)
        throwKitError(kPrefix, "bz::MapData::addMap", ": The map name already exists : ", name);
    maps_[name] = boost::shared_ptr<Map>(new Map(name));
}

void MapData::addKey(const std::string& map, int number) {
    const char* operation = "bz::MapData::addKey";
    Map& found = existingMap(maps_, map, operation);
    requireKeyNumber(number, operation);
    // This is a reference to the array slot itself, so the reset below fills the map's own slot.
    boost::shared_ptr<Key>& slot = found.keys[number];
    if (slot)
        throwKitError(kPrefix, operation, ": The key already exists : ", number);
    slot.reset(new Key);
}

void MapData::addKeyPart(const std::string& map, int number, const std::string& partName,
                         std::uint32_t velStart, std::uint32_t velEnd) {
    const char* operation = "bz::MapData::addKeyPart";
    Map& found = existingMap(maps_, map, operation);
    requireKeyNumber(number, operation);
    const boost::shared_ptr<Key>& slot = found.keys[number];
    if (!slot)
        throwKitError(kPrefix, operation, ": The key does not exist : ", number);
    auto part = parts_.find(partName);
    if (part == parts_.end())
        throwKitError(kPrefix, operation, ": The part name does not exist : ", partName);
    // Velocity bounds are stored unchecked, and the same part may be added to a key more than
    // once; entries keep the order of the calls.
    slot->mapParts.push_back(
        boost::shared_ptr<MapPart>(new MapPart(partName, part->second, velStart, velEnd)));
}

boost::shared_ptr<Map> MapData::findMap(const std::string& name) const {
    auto found = maps_.find(name);
    return found == maps_.end() ? boost::shared_ptr<Map>() : found->second;
}

} // namespace bz
