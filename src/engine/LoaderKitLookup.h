#pragma once
// The voices' view of the playing kit: the loader's lookups on the key map
// "active", with the sample channels turned into plain sample views.
#include "engine/KitLookup.h"
#include "kit/KitRecords.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace bz {
class DataLoad;
}

namespace bz::audio {

class LoaderKitLookup : public KitLookup {
  public:
    // Room for the lookups' results, so that a hit never allocates. Any thread.
    LoaderKitLookup();

    // The loader to ask; null answers every note with nothing. Not while
    // the audio thread plays.
    void setLoader(const boost::shared_ptr<DataLoad>& newLoader) { loader = newLoader.get(); }

    std::uint32_t instrumentOf(std::int32_t note) override; // audio thread
    void channelsOf(std::int32_t note, std::int32_t velocity, std::vector<SampleView>& channels,
                    std::int32_t& upperBound) override; // audio thread

  private:
    DataLoad* loader = nullptr;
    ChannelList found;
};

} // namespace bz::audio
