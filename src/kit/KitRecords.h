#pragma once
// The records of a kit: kits, instruments, parts, velocity layers, samples
// and the audio files ("channels") of each sample. Records refer to one
// another through shared pointers, so one record may be listed by several
// others; lists keep the order of binding and may hold repeats.
#include "kit/ObjectCounter.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bz {

class AudioStream;

// An inclusive range of MIDI velocities.
struct Velocity {
    Velocity(std::int32_t start, std::int32_t end) : start(start), end(end) {}

    std::int32_t start;
    std::int32_t end;
};

struct VelocityGroup {
    explicit VelocityGroup(const std::string& name) : name(name) {}

    std::string name;
    std::vector<boost::shared_ptr<Velocity>> velocities;
};

// One stereo sample file pair. `stream` is null while the channel is not
// loaded; `usage` counts its entries in the keys of the playing key map.
// `reverb` marks the samples' recorded "Reverb" channel.
struct Channel {
    Channel(const std::string& name, const std::string& fileName)
        : name(name), fileName(fileName), reverb(name == "Reverb") {}

    std::string name;
    std::string fileName;
    bool reverb;
    boost::shared_ptr<AudioStream> stream;
    ObjectCounter usage;
};

typedef std::vector<boost::shared_ptr<Channel>> ChannelList;

struct Sample {
    explicit Sample(const std::string& name) : name(name) {}

    std::string name;
    ChannelList channels;
};

struct Layer {
    explicit Layer(const std::string& name) : name(name) {}

    std::string name;
    std::vector<boost::shared_ptr<Sample>> samples;
};

// Layer i plays for velocity range i of the velocity group.
struct Part {
    Part(const std::string& name, const std::string& showName,
         const boost::shared_ptr<VelocityGroup>& velocityGroup)
        : name(name), showName(showName), velocityGroup(velocityGroup) {}

    std::string name;
    std::string showName;
    boost::shared_ptr<VelocityGroup> velocityGroup;
    std::vector<boost::shared_ptr<Layer>> layers;
};

// `type` is the mixer instrument (1 to 8) that plays the parts' hits, 0 for none.
struct Instrument {
    Instrument(const std::string& name, const std::string& showName, std::uint32_t type)
        : name(name), showName(showName), type(type) {}

    std::string name;
    std::string showName;
    std::uint32_t type;
    std::vector<boost::shared_ptr<Part>> parts;
};

struct Kit {
    explicit Kit(const std::string& name) : name(name) {}

    std::string name;
    std::vector<boost::shared_ptr<Instrument>> instruments;
};

} // namespace bz
