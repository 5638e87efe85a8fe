#include "engine/LoaderKitLookup.h"

#include "data/AudioStream.h"
#include "engine/DataLoad.h"

#include <cstring>
#include <exception>
#include <limits>

namespace bz::audio {

namespace {

constexpr std::size_t kRoom = 64;
static_assert(AudioStream::kTailChunkFrames == SampleView::kTailChunkFrames,
              "the voices read the loader's tail peaks");

} // namespace

LoaderKitLookup::LoaderKitLookup() {
    found.reserve(kRoom);
}

std::uint32_t LoaderKitLookup::instrumentOf(std::int32_t note) {
    // Worked out by the loader when it bound the slot.
    return loader == nullptr ? 0 : loader->instrumentOf(note);
}

void LoaderKitLookup::channelsOf(std::int32_t note, std::int32_t velocity,
                                 std::vector<SampleView>& channels, std::int32_t& upperBound) {
    channels.clear();
    upperBound = -1;
    if (loader == nullptr)
        return;
    found.clear();
    int velStart = -1;
    int velEnd = -1;
    try {
        loader->getChannels(note, velocity, found, velStart, velEnd);
    } catch (const std::exception&) {
        found.clear();
        return;
    }
    upperBound = velEnd;
    for (const boost::shared_ptr<Channel>& channel : found) {
        // The loader keeps the stream while the key is in the map "active";
        // the key hand-shake removes the key's voices before it lets go.
        const AudioStream* stream = channel ? channel->stream.get() : nullptr;
        if (stream == nullptr)
            continue;
        const std::uint64_t frames = stream->getFrames();
        SampleView view;
        view.data = stream->getData();
        view.frames = frames > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          ? std::numeric_limits<std::int32_t>::max()
                          : static_cast<std::int32_t>(frames);
        view.reverb = channel->reverb;
        view.tailPeaks = stream->getTailPeaks();
        channels.push_back(view);
    }
    // Keep no references between hits.
    found.clear();
}

} // namespace bz::audio
