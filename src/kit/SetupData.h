#pragma once
// The kit model and its key maps, with the lookups that the loader and the
// engine make on them.
#include "kit/KitData.h"
#include "kit/MapData.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bz {

class SetupData {
  public:
    SetupData();
    SetupData(const SetupData&) = delete;
    SetupData& operator=(const SetupData&) = delete;

    boost::shared_ptr<KitData> getKitData() const { return kitData_; } // any thread
    boost::shared_ptr<MapData> getMapData() const { return mapData_; } // any thread

    // Each lookup raises std::logic_error for an unknown map or a key
    // outside 0 to 199 (never the case for MIDI notes).

    // Appends every channel of slot `key` (every map part, layer and
    // sample, in order, repeats kept). Loader thread.
    void getChannels(const std::string& mapName, int key, ChannelList& channels) const;

    // What one hit plays: the channels of the first sample of the layer
    // that the first map part's velocity group picks for `velocity`, and
    // that range's bounds (-1 and -1 when no range holds the velocity, which
    // then plays layer 0). An empty slot appends nothing and gives -1, -1.
    // Appends to `channels` without allocating when it has the capacity.
    // Audio thread.
    void getChannels(const std::string& mapName, int key, int velocity, ChannelList& channels,
                     int& velStart, int& velEnd) const;
    // The same for a slot already at hand (null: an empty slot).
    static void getChannels(const Key* slot, int velocity, ChannelList& channels, int& velStart,
                            int& velEnd);

    // Appends, for every map part of slot `key`, the type of every
    // instrument (all kits, in name order) for each time it lists that
    // part. Audio thread.
    void getType(const std::string& mapName, int key, std::vector<std::uint32_t>& types) const;

  private:
    boost::shared_ptr<KitData> kitData_;
    boost::shared_ptr<MapData> mapData_;
};

} // namespace bz
