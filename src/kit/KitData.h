#pragma once
// The kits and everything they are made of, in name-keyed tables. Filled
// once by the setup-file reader; afterwards only read, apart from each
// channel's stream and usage, which kit loading changes.
#include "kit/KitRecords.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace bz {

// Ordered by byte-wise comparison of the names; lookups are exact.
template <class T> using NameTable = std::map<std::string, boost::shared_ptr<T>>;

class KitData {
  public:
    KitData() = default;
    KitData(const KitData&) = delete;
    KitData& operator=(const KitData&) = delete;

    // Building. Each raises std::logic_error on the first failed check and
    // then changes nothing (addBindChannel registers its channel first).
    // Construction thread, before the loader thread starts.
    void addVelocityGroup(const std::string& name);
    void addBindVelocity(const std::string& group, std::int32_t start, std::int32_t end);
    void addSample(const std::string& name);
    // One channel object per distinct file name; an existing channel keeps its first name.
    void addBindChannel(const std::string& sample, const std::string& channelName,
                        const std::string& fileName);
    void addLayer(const std::string& name);
    void bindSample(const std::string& layer, const std::string& sample);
    void addPart(const std::string& name, const std::string& showName,
                 const std::string& velocityGroupName);
    void bindLayer(const std::string& part, const std::string& layer);
    void addInstrument(const std::string& name, const std::string& showName, std::uint32_t type);
    void bindPart(const std::string& instrument, const std::string& part);
    void addKit(const std::string& name);
    void bindInstrument(const std::string& kit, const std::string& instrument);

    bool hasKit(const std::string& name) const; // any thread

    // The tables; never changed once the model is built. Any thread.
    const NameTable<VelocityGroup>& getVelocityGroups() const { return velocityGroups_; }
    const NameTable<Channel>& getChannels() const { return channels_; }
    const NameTable<Sample>& getSamples() const { return samples_; }
    const NameTable<Layer>& getLayers() const { return layers_; }
    const NameTable<Part>& getParts() const { return parts_; }
    const NameTable<Instrument>& getInstruments() const { return instruments_; }
    const NameTable<Kit>& getKits() const { return kits_; }

  private:
    NameTable<VelocityGroup> velocityGroups_;
    NameTable<Channel> channels_;
    NameTable<Sample> samples_;
    NameTable<Layer> layers_;
    NameTable<Part> parts_;
    NameTable<Instrument> instruments_;
    NameTable<Kit> kits_;
};

} // namespace bz
