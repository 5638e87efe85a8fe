#include "kit/Loader.h"

#include "data/AudioStream.h"
#include "data/StereoReadBuffer.h"
#include "platform/Paths.h"

#include <algorithm>
#include <climits>

namespace bz {

Loader::Loader(const std::string& dataFolder) : dataFolder_(dataFolder) {}

Loader::~Loader() = default;

void Loader::setSampleRate(double rate) {
    sampleRate_.store(rate);
}

void Loader::setListener(biz::brenzo::util::BZEventListener* listener) {
    boost::lock_guard<boost::mutex> lock(listenerLock_);
    listener_ = listener;
}

std::string Loader::samplePath(const std::string& fileName) const {
    return platform::joinPath(dataFolder_, "samples/" + fileName);
}

void Loader::loadChannels(const ChannelList& channels) {
    // Shared by every stream created in this call; freed on return.
    StereoReadBuffer readBuffer;
    const double rate = static_cast<double>(static_cast<float>(sampleRate_.load()));
    std::size_t counted = 0;
    try {
        for (const auto& channel : channels) {
            if (!channel->stream) {
                boost::shared_ptr<AudioStreamWav> stream(
                    new AudioStreamWav(samplePath(channel->fileName), rate, readBuffer));
                // Kept even when loading fails: it then holds no frames.
                channel->stream = stream;
                stream->load();
                memoryTotal_.fetch_add(static_cast<std::uint32_t>(stream->getSize()),
                                       std::memory_order_relaxed);
            }
            channel->usage.increment();
            ++counted;
            notifyListener();
        }
    } catch (...) {
        // Nothing in the key map refers to these uses: give them back.
        unloadChannels(ChannelList(channels.begin(), channels.begin() + counted));
        throw;
    }
}

void Loader::unloadChannels(const ChannelList& channels) {
    for (const auto& channel : channels) {
        channel->usage.decrement();
        if (channel->usage.count() == 0 && channel->stream) {
            memoryTotal_.fetch_sub(static_cast<std::uint32_t>(channel->stream->getSize()),
                                   std::memory_order_relaxed);
            // A voice may still hold the stream; it goes when the voice lets go.
            channel->stream.reset();
        }
        notifyListener();
    }
}

void Loader::notifyListener() {
    boost::lock_guard<boost::mutex> lock(listenerLock_);
    if (listener_ == nullptr)
        return;
    const std::uint32_t total = memoryTotal_.load(std::memory_order_relaxed);
    listener_->onEvent(kMemoryEvent, 0, static_cast<int>(std::min<std::uint32_t>(total, INT_MAX)));
}

} // namespace bz
