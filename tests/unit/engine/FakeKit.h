/*
 * Provides an in-memory kit for voice tests. It maps a note to an instrument and to velocity
 * layers, and each layer holds channels of planar 24-bit stereo bytes. channelsOf picks the first
 * layer whose range contains the velocity. For each channel in that layer it returns a view,
 * measuring the tail peaks on first use and caching them in the channel.
 */
#pragma once
// A kit for voice tests: notes map to an instrument and to velocity layers,
// each layer a list of planar 24-bit samples built from int values.
#include "data/AudioStream.h"
#include "engine/KitLookup.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bz::test {

// Planar 24-bit bytes of a stereo sample.
inline std::vector<std::uint8_t> planar24(const std::vector<std::int32_t>& left,
                                          const std::vector<std::int32_t>& right) {
    // Writes the whole left plane, then the whole right plane. Each value becomes its low 24 bits,
    // low byte first. For example, 0x123456 gives 56 34 12, and -1 gives FF FF FF.
    std::vector<std::uint8_t> bytes;
    for (const auto* plane : {&left, &right})
        for (std::int32_t v : *plane) {
            const auto u = static_cast<std::uint32_t>(v);
            bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((u >> 8) & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((u >> 16) & 0xFF));
        }
    return bytes;
}

class FakeKit : public audio::KitLookup {
  public:
    struct Channel {
        std::vector<std::uint8_t> bytes;
        std::int32_t frames = 0;
        bool reverb = false;
        // Measured when first played, as the loader does when it loads.
        std::vector<std::int32_t> tailPeaks = {};
    };
    struct Layer {
        std::int32_t start = 0;
        std::int32_t end = 127;
        std::vector<Channel> channels;
    };
    struct Key {
        std::uint32_t instrument = 0;
        std::vector<Layer> layers;
    };

    // One layer covering 1..127 with a constant direct channel and,
    // optionally, a constant "Reverb" channel.
    void addConstant(std::int32_t note, std::uint32_t instrument, std::int32_t frames,
                     std::int32_t value, std::int32_t reverbValue = 0, bool withReverb = false) {
        // Velocity 0 lies outside 1..127, but channelsOf still falls back to this single layer,
        // leaving upperBound at -1.
        Layer layer{1, 127, {}};
        layer.channels.push_back(constant(frames, value, false));
        if (withReverb)
            layer.channels.push_back(constant(frames, reverbValue, true));
        // Replaces any key already stored for this note.
        keys[note] = Key{instrument, {layer}};
    }

    static Channel constant(std::int32_t frames, std::int32_t value, bool reverb) {
        std::vector<std::int32_t> plane(static_cast<std::size_t>(frames), value);
        return Channel{planar24(plane, plane), frames, reverb};
    }

    std::uint32_t instrumentOf(std::int32_t note) override {
        auto it = keys.find(note);
        // An unknown note maps to instrument 0.
        return it == keys.end() ? 0 : it->second.instrument;
    }

    void channelsOf(std::int32_t note, std::int32_t velocity, std::vector<audio::SampleView>& out,
                    std::int32_t& upperBound) override {
        out.clear();
        upperBound = -1;
        auto it = keys.find(note);
        if (it == keys.end() || it->second.layers.empty())
            return;
        // If no layer contains the velocity, the first layer is used and upperBound stays -1.
        Layer* chosen = &it->second.layers.front();
        for (Layer& layer : it->second.layers)
            if (layer.start <= velocity && velocity <= layer.end) {
                chosen = &layer;
                upperBound = layer.end;
                break;
            }
        for (Channel& c : chosen->channels) {
            // The peaks are measured only while the list is empty, so later calls reuse them. A
            // channel whose measurement stays empty passes nullptr.
            if (c.tailPeaks.empty())
                measureTailPeaks(c.bytes.data(), static_cast<std::uint64_t>(c.frames), c.tailPeaks);
            out.push_back(audio::SampleView{c.bytes.data(), c.frames, c.reverb,
                                            c.tailPeaks.empty() ? nullptr : c.tailPeaks.data()});
        }
    }

    std::map<std::int32_t, Key> keys;
};

} // namespace bz::test
