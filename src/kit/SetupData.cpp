/*
 * Answers lookups on one key slot of a named map: every channel the slot holds, the channels one
 * hit at a given velocity plays together with that velocity range's bounds, and the instrument
 * types of its parts. Each named lookup first goes through slotOf. It checks the map name and the
 * key range and returns the slot's shared pointer by reference, null for an empty slot. The static
 * velocity lookup also serves callers that already hold a Key.
 */
#include "kit/SetupData.h"

#include "kit/KitError.h"

namespace bz {

namespace {

const char kPrefix[] = "SetupData::";

// Slot `key` of the named map (null when empty), after the map and range checks.
const boost::shared_ptr<Key>& slotOf(const MapData& maps, const std::string& mapName, int key,
                                     const char* operation) {
    const NameTable<Map>& table = maps.getMaps();
    auto found = table.find(mapName);
    if (found == table.end())
        throwKitError(kPrefix, operation, ": The map name does not exist : ", mapName);
    if (!Map::isKeyNumber(key))
        throwKitError(kPrefix, operation, ": The key number is out of range : ", key);
    return found->second->keys[key];
}

} // namespace

// kitData_ is declared before mapData_, so it is built first and its part table exists when
// MapData receives it.
SetupData::SetupData() : kitData_(new KitData), mapData_(new MapData(kitData_->getParts())) {}

void SetupData::getChannels(const std::string& mapName, int key, ChannelList& channels) const {
    const boost::shared_ptr<Key>& slot =
        slotOf(*mapData_, mapName, key, "bz::SetupData::getChannels");
    if (!slot)
        return;
    // The nested lists are walked in order, so a channel reached through two samples is appended
    // twice.
    for (const auto& mapPart : slot->mapParts)
        for (const auto& layer : mapPart->part->layers)
            for (const auto& sample : layer->samples)
                channels.insert(channels.end(), sample->channels.begin(), sample->channels.end());
}

void SetupData::getChannels(const std::string& mapName, int key, int velocity,
                            ChannelList& channels, int& velStart, int& velEnd) const {
    const boost::shared_ptr<Key>& slot =
        slotOf(*mapData_, mapName, key, "bz::SetupData::getChannels");
    getChannels(slot.get(), velocity, channels, velStart, velEnd);
}

void SetupData::getChannels(const Key* slot, int velocity, ChannelList& channels, int& velStart,
                            int& velEnd) {
    velStart = -1;
    velEnd = -1;
    // A key listed without any part plays nothing, like an empty slot.
    if (!slot || slot->mapParts.empty())
        return;
    const Part& part = *slot->mapParts.front()->part;
    std::size_t index = 0;
    const auto& ranges = part.velocityGroup->velocities;
    // The first range holding the velocity wins. With ranges 0-63 and 64-127, velocity 90 gives
    // index 1 and bounds 64, 127. Velocity 130 matches none, so index stays 0 and the bounds stay
    // -1, -1.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i]->start <= velocity && velocity <= ranges[i]->end) {
            index = i;
            velStart = ranges[i]->start;
            velEnd = ranges[i]->end;
            break;
        }
    }
    // The reader guarantees a layer per range and a sample per layer; a
    // model built otherwise plays nothing here rather than read past a list.
    if (index >= part.layers.size() || part.layers[index]->samples.empty())
        return;
    const ChannelList& sampleChannels = part.layers[index]->samples.front()->channels;
    channels.insert(channels.end(), sampleChannels.begin(), sampleChannels.end());
}

void SetupData::getType(const std::string& mapName, int key,
                        std::vector<std::uint32_t>& types) const {
    const boost::shared_ptr<Key>& slot = slotOf(*mapData_, mapName, key, "bz::SetupData::getType");
    if (!slot)
        return;
    const NameTable<Instrument>& instruments = kitData_->getInstruments();
    // Parts are matched by name, so a part listed by two instruments pushes two types for one map
    // part.
    for (const auto& mapPart : slot->mapParts)
        for (const auto& entry : instruments)
            for (const auto& part : entry.second->parts)
                if (part->name == mapPart->partName)
                    types.push_back(entry.second->type);
}

} // namespace bz
