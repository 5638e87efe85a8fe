/*
 * Builds the kit model's name tables through add and bind calls. Each add of a named record
 * refuses a taken name and each bind looks up its records first, so a failed call raises through
 * throwKitError before changing anything, except addBindChannel, which registers its channel
 * before the sample lookup. Binds append shared pointers, so one record can hang under several
 * parents, and call order fixes the order inside each parent.
 */
#include "kit/KitData.h"

#include "kit/KitError.h"

namespace bz {

namespace {

const char kPrefix[] = "KitData::";

// The record of that name, or an error with the given operation and text.
template <class T>
const boost::shared_ptr<T>& existing(const NameTable<T>& table, const std::string& name,
                                     const char* operation, const char* text) {
    // Returns a reference into the map, which stays valid because later inserts never move
    // std::map nodes; relies on throwKitError not returning.
    auto found = table.find(name);
    if (found == table.end())
        throwKitError(kPrefix, operation, text, name);
    return found->second;
}

template <class T>
void requireNew(const NameTable<T>& table, const std::string& name, const char* operation,
                const char* text) {
    if (table.count(name) != 0)
        throwKitError(kPrefix, operation, text, name);
}

} // namespace

void KitData::addVelocityGroup(const std::string& name) {
    requireNew(velocityGroups_, name, "bz::KitData::addVelocityGroup",
               ": The velocity group name already exists : ");
    // The name is known new, so this inserts rather than replaces; the group starts with no
    // velocity ranges.
    velocityGroups_[name] = boost::shared_ptr<VelocityGroup>(new VelocityGroup(name));
}

void KitData::addBindVelocity(const std::string& group, std::int32_t start, std::int32_t end) {
    const auto& found = existing(velocityGroups_, group, "bz::KitData::addBindVelocity",
                                 ": The velocity group name does not exist : ");
    // Ranges are kept in call order; binding the same range twice appends it twice.
    found->velocities.push_back(boost::shared_ptr<Velocity>(new Velocity(start, end)));
}

void KitData::addSample(const std::string& name) {
    requireNew(samples_, name, "bz::KitData::addSample", ": The sample name already exists : ");
    samples_[name] = boost::shared_ptr<Sample>(new Sample(name));
}

void KitData::addBindChannel(const std::string& sample, const std::string& channelName,
                             const std::string& fileName) {
    // Channels are keyed by file name: two samples binding a.wav as L and as Left share one
    // channel named L. The channel is registered even if the sample lookup below fails.
    auto channel = channels_.find(fileName);
    if (channel == channels_.end()) {
        boost::shared_ptr<Channel> created(new Channel(channelName, fileName));
        channel = channels_.emplace(fileName, created).first;
    }
    const auto& found = existing(samples_, sample, "bz::KitData::addBindChannel",
                                 ": The sample name does not exist : ");
    found->channels.push_back(channel->second);
}

void KitData::addLayer(const std::string& name) {
    requireNew(layers_, name, "bz::KitData::addLayer", ": The layer name already exists : ");
    layers_[name] = boost::shared_ptr<Layer>(new Layer(name));
}

void KitData::bindSample(const std::string& layer, const std::string& sample) {
    const char* operation = "bz::KitData::bindSample";
    const auto& foundLayer =
        existing(layers_, layer, operation, ": The layer name does not exist : ");
    const auto& foundSample =
        existing(samples_, sample, operation, ": The sample name does not exist : ");
    // Each bind appends another pointer, so binding a sample twice lists it twice in the layer,
    // and a sample may sit in many layers.
    foundLayer->samples.push_back(foundSample);
}

void KitData::addPart(const std::string& name, const std::string& showName,
                      const std::string& velocityGroupName) {
    const char* operation = "bz::KitData::addPart";
    // The group is looked up before the duplicate check, so a part with a missing group and a
    // taken name reports the group.
    const auto& group = existing(velocityGroups_, velocityGroupName, operation,
                                 ": The velocity group name does not exist : ");
    requireNew(parts_, name, operation, ": The part name already exists : ");
    parts_[name] = boost::shared_ptr<Part>(new Part(name, showName, group));
}

void KitData::bindLayer(const std::string& part, const std::string& layer) {
    const char* operation = "bz::KitData::bindLayer";
    // Layer before part, so when both are missing the layer is reported.
    const auto& foundLayer =
        existing(layers_, layer, operation, ": The layer name does not exist : ");
    const auto& foundPart = existing(parts_, part, operation, ": The part name does not exist : ");
    foundPart->layers.push_back(foundLayer);
}

void KitData::addInstrument(const std::string& name, const std::string& showName,
                            std::uint32_t type) {
    requireNew(instruments_, name, "bz::KitData::addInstrument",
               ": The instrument name already exists : ");
    instruments_[name] = boost::shared_ptr<Instrument>(new Instrument(name, showName, type));
}

void KitData::bindPart(const std::string& instrument, const std::string& part) {
    const char* operation = "bz::KitData::bindPart";
    const auto& foundInstrument =
        existing(instruments_, instrument, operation, ": The instrument name does not exist : ");
    const auto& foundPart = existing(parts_, part, operation, ": The part name does not exist : ");
    foundInstrument->parts.push_back(foundPart);
}

void KitData::addKit(const std::string& name) {
    requireNew(kits_, name, "bz::KitData::addKit", ": The kit name does already exist : ");
    kits_[name] = boost::shared_ptr<Kit>(new Kit(name));
}

void KitData::bindInstrument(const std::string& kit, const std::string& instrument) {
    const char* operation = "bz::KitData::bindInstrument";
    const auto& foundKit = existing(kits_, kit, operation, ": The kit name does not exist : ");
    const auto& foundInstrument =
        existing(instruments_, instrument, operation, ": The instrument name does not exist : ");
    foundKit->instruments.push_back(foundInstrument);
}

// Exact byte-wise match, with no case folding.
bool KitData::hasKit(const std::string& name) const {
    return kits_.count(name) != 0;
}

} // namespace bz
