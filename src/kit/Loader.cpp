/*
 * Loads and frees the sample streams of channels by use count and keeps the bytes they hold.
 * loadChannels creates a stream only for a channel that has none and counts one use per list
 * entry. unloadChannels takes uses back and drops a stream when its count reaches zero, so a
 * channel listed twice needs two unloads. Both update the atomic memory total and peak through
 * addMemory, then report the total to the listener under listenerLock_, which setListener also
 * takes.
 */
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

boost::shared_ptr<AudioStream> Loader::createStream(const Channel& channel, double rate,
                                                    StereoReadBuffer& readBuffer) const {
    boost::shared_ptr<AudioStreamWav> stream(
        new AudioStreamWav(samplePath(channel.fileName), rate, readBuffer));
    stream->load();
    return stream;
}

void Loader::addMemory(std::int64_t bytes) {
    // A negative count wraps to a huge unsigned value, and the modular addition then subtracts: a
    // total of 5000 plus -1000 gives 4000. fetch_add returns the old total, so the bytes are added
    // once more to get the new one.
    const std::uint64_t total =
        memoryTotal_.fetch_add(static_cast<std::uint64_t>(bytes), std::memory_order_relaxed) +
        static_cast<std::uint64_t>(bytes);
    std::uint64_t peak = memoryPeak_.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once the stored peak is at least total,
    // whichever thread raised it.
    while (total > peak &&
           !memoryPeak_.compare_exchange_weak(peak, total, std::memory_order_relaxed)) {
    }
}

void Loader::loadChannels(const ChannelList& channels) {
    // Shared by every stream created in this call; freed on return.
    StereoReadBuffer readBuffer;
    const double rate = streamRate();
    std::size_t counted = 0;
    try {
        for (const auto& channel : channels) {
            if (!channel->stream) {
                boost::shared_ptr<AudioStreamWav> stream(
                    new AudioStreamWav(samplePath(channel->fileName), rate, readBuffer));
                // Kept even when loading fails: it then holds no frames.
                channel->stream = stream;
                stream->load();
                addMemory(static_cast<std::int64_t>(stream->getSize()));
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
            addMemory(-static_cast<std::int64_t>(channel->stream->getSize()));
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
    const std::uint64_t total = memoryTotal_.load(std::memory_order_relaxed);
    // onEvent takes an int, so totals above INT_MAX are reported as INT_MAX. Holding the lock
    // during the call is what lets setListener wait for a call in progress.
    listener_->onEvent(kMemoryEvent, 0, static_cast<int>(std::min<std::uint64_t>(total, INT_MAX)));
}

} // namespace bz
