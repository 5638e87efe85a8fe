#pragma once
// Creates and releases the sample streams of channels and keeps the total of
// sample memory held.
#include "events/BZEventListener.h"
#include "kit/KitRecords.h"

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <string>

namespace bz {

class StereoReadBuffer;

class Loader {
  public:
    // Event type of the memory notification: onEvent(kMemoryEvent, 0, bytes).
    static constexpr int kMemoryEvent = biz::brenzo::util::kEventMemory;

    explicit Loader(const std::string& dataFolder);
    virtual ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // The rate of streams created from now on; loaded streams keep theirs.
    // Any thread.
    virtual void setSampleRate(double rate);

    // Sets or clears (null) the listener of memory notifications. Once it
    // has returned, the previous listener receives no further call and may
    // be destroyed. Not to be called from inside onEvent. Any thread.
    virtual void setListener(biz::brenzo::util::BZEventListener* listener);

    // For each channel in order: loads its sample pair if it has no stream,
    // counts one more use and notifies the listener. When a sample cannot be
    // loaded the error propagates; the failing channel keeps its empty
    // stream, and the uses this call had counted are released again, so
    // usage counts and the memory total stay those of before the call.
    // Loader thread.
    virtual void loadChannels(const ChannelList& channels);

    // For each channel in order: counts one use less, releases the stream
    // when no use is left and notifies the listener. Loader thread.
    virtual void unloadChannels(const ChannelList& channels);

    double getSampleRate() const { return sampleRate_.load(); }      // any thread
    const std::string& getDataFolder() const { return dataFolder_; } // any thread

    // Bytes of sample data held: the streams of channels in use, and during
    // a kit change also the streams prepared for the new kit. Any thread.
    std::uint64_t getMemoryTotal() const { return memoryTotal_.load(std::memory_order_relaxed); }
    // The highest total since the last resetMemoryPeak (or construction).
    // Any thread.
    std::uint64_t getMemoryPeak() const { return memoryPeak_.load(std::memory_order_relaxed); }
    void resetMemoryPeak() { memoryPeak_.store(getMemoryTotal(), std::memory_order_relaxed); }

    // Where the sample pair of a channel's file name lies (without the
    // "-L"/"-R" suffix). Any thread.
    std::string samplePath(const std::string& fileName) const;

  protected:
    // Creates the stream of `channel` at `rate` and loads it; raises the
    // sample reader's error. Counts nothing. Loader thread.
    boost::shared_ptr<AudioStream> createStream(const Channel& channel, double rate,
                                                StereoReadBuffer& readBuffer) const;
    // Adds bytes to (or, negative, takes them from) the memory total.
    void addMemory(std::int64_t bytes);
    // Sends the memory total to the listener, if one is set.
    void notifyListener();
    // The rate streams are created at: the sample rate in single precision.
    double streamRate() const { return static_cast<double>(static_cast<float>(getSampleRate())); }

  private:
    boost::mutex listenerLock_; // held while a notification runs
    biz::brenzo::util::BZEventListener* listener_ = nullptr;
    std::atomic<double> sampleRate_{44100.0};
    const std::string dataFolder_;
    std::atomic<std::uint64_t> memoryTotal_{0};
    std::atomic<std::uint64_t> memoryPeak_{0};
};

} // namespace bz
