// Kit switches every few milliseconds against a fast audio-side loop that
// serves the hand-shake and plays hits the way the engine does, and a
// listener set and cleared against the notifications.
#include "LoaderFixture.h"

#include "engine/DataLoad.h"
#include "engine/Thread.h"

#include <boost/bind/bind.hpp>

#include <random>

namespace {

using bz::DataLoad;
using bz::SetupDataLocal;

// Builds the loader from the standard kits and starts its run loop on `thread` in the constructor;
// the destructor undoes both. The audio loop is started only by the tests, through startAudio.
class LoaderStressConcurrency : public ::testing::Test {
  protected:
    LoaderStressConcurrency()
        : kits(loadertest::standardKits()), setupFile(kits.writeTo(folder.path())),
          loader(new DataLoad(setupFile, folder.path())) {
        // Fetches the shared hand-shake record, its mutex and its condition before the run loop
        // starts, so startAudio and the destructor can use them.
        loader->getSetupData().getSyncPointers(record, mutex, condition);
        thread.start(boost::bind(&DataLoad::run, loader));
    }
    ~LoaderStressConcurrency() override {
        // Stops the audio loop first, so that only the code below touches the record while the
        // loader is shut down.
        stopAudio();
        {
            boost::lock_guard<boost::mutex> lock(*mutex);
            // With the audio loop gone, nothing else would acknowledge a waiting exchange, so it
            // is acknowledged here the same way the loop does it.
            if (record->keyInProgress != -1 && record->pending)
                record->pending = false;
        }
        loader->stop(true);
        // Wakes whatever waits on the condition after the stop request and before the run thread
        // is joined.
        condition->notify_one();
        thread.join();
    }

    // One audio block after another: serve the hand-shake, then play hits
    // on every key the kits use, dropping the keys in exchange, and read
    // the sample data of what they play.
    void startAudio() {
        {
            boost::lock_guard<boost::mutex> lock(*mutex);
            // Marks the audio side as running under the mutex. As the suspended-audio test shows,
            // a loader that sees audio running waits for the hand-shake instead of exchanging at
            // once.
            record->audioRunning = true;
        }
        // This atomic only controls the loop below. stopAudio clears it but leaves
        // record->audioRunning set.
        audioRunning = true;
        audio = std::thread([this] {
            const int notes[] = {36, 38, 40, 42, 49, 51, 60, 61, 70};
            bz::ChannelList channels;
            channels.reserve(16);
            std::uint64_t blocks = 0;
            while (audioRunning.load()) {
                {
                    boost::lock_guard<boost::mutex> lock(*mutex);
                    // Acknowledges an exchange: a key is in progress and still pending. The flag
                    // is cleared and the waiter notified while the mutex is held.
                    if (record->keyInProgress != -1 && record->pending) {
                        record->pending = false;
                        condition->notify_one();
                    }
                }
                for (int note : notes) {
                    // Keys in exchange are skipped, as the engine drops voices on them.
                    if (loader->getSetupData().isInExchange(note))
                        continue;
                    channels.clear();
                    int velStart = 0, velEnd = 0;
                    // checksum sums every value read so each read has a use; no test checks its
                    // value.
                    checksum += loader->instrumentOf(note);
                    // The second argument cycles through 0..127 with the block count, so block 130
                    // passes 2.
                    loader->getChannels(note, static_cast<int>(blocks % 128), channels, velStart,
                                        velEnd);
                    for (const auto& channel : channels) {
                        // The copied shared_ptr keeps the data alive while it is read, even if the
                        // loader releases the channel meanwhile.
                        boost::shared_ptr<bz::AudioStream> stream =
                            channel->stream; // as a voice does
                        // A stream that could not be read is null or has no frames; its hit is
                        // counted as silent, not read.
                        if (!stream || stream->getFrames() == 0) {
                            ++silentHits;
                            continue;
                        }
                        const unsigned char* data = stream->getData();
                        checksum += data[0] + data[stream->getSize() - 1];
                        ++hits;
                    }
                }
                ++blocks;
                if (blocks % 4 == 0)
                    std::this_thread::yield();
            }
        });
    }
    void stopAudio() {
        audioRunning = false;
        // The destructor calls this again after the test has, so the loop thread is joined only if
        // it has not been joined yet.
        if (audio.joinable())
            audio.join();
    }

    kdrtest::TempFolder folder;
    kdrtest::TestKit kits;
    std::string setupFile;
    boost::shared_ptr<DataLoad> loader;
    bz::Thread thread;
    // The three pointers stay null until the constructor fills them from getSyncPointers.
    bz::KeyHandshake* record = nullptr;
    boost::mutex* mutex = nullptr;
    boost::condition_variable* condition = nullptr;
    std::thread audio;
    std::atomic<bool> audioRunning{false};
    // Only the audio thread writes these counters; tests read them after stopAudio has joined it.
    std::uint64_t hits = 0;
    std::uint64_t silentHits = 0;
    std::uint64_t checksum = 0;
};

TEST_F(LoaderStressConcurrency, KitSwitchesEveryFewMilliseconds) {
    startAudio();
    const char* names[] = {"A", "B", "C", "R", "A", "B"};
    // The fixed seed gives the same sequence of kit names and sleeps on every run.
    std::mt19937 random(7);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int requests = 0;
    std::atomic<std::uint64_t> seenMemory{0};
    std::thread reader([&] {
        // The progress figures are read from another thread meanwhile.
        while (std::chrono::steady_clock::now() < end) {
            seenMemory = loader->getSetupData().getMemoryTotal();
            EXPECT_LE(loader->getSetupData().getKeysDone(), 200);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    while (std::chrono::steady_clock::now() < end) {
        // "A" and "B" appear twice among the six names, so each is requested twice as often as "C"
        // or "R".
        loader->requestKit(names[random() % 6]);
        ++requests;
        // Sleeps of 1 to 5 ms, 3 ms on average, give about 1000 requests in 3 s; the check below
        // asks for more than 300 to leave a margin.
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 5));
    }
    reader.join();
    // A last request after the storm makes the final kit known, whichever earlier request ran
    // last.
    loader->requestKit("B");
    ASSERT_TRUE(
        loadertest::eventually([this] { return !loader->isBusy(); }, std::chrono::seconds(30)));
    // Stopped before the checks, so `hits` is read after the audio thread has ended.
    stopAudio();

    loadertest::expectActiveIs(loader->getSetupData(), "B");
    loadertest::expectConsistent(loader->getSetupData());
    EXPECT_EQ(loader->getSetupData().getLoadState(), SetupDataLocal::LoadState::Complete);
    EXPECT_GT(requests, 300);
    EXPECT_GT(hits, 0u);
}

// The editor's pattern: set a listener, clear it, destroy it at once, while
// the loader notifies. No call may reach a listener once cleared.
class ScopedListener : public biz::brenzo::util::BZEventListener {
  public:
    explicit ScopedListener(std::atomic<int>& lateCalls) : lateCalls(lateCalls) {}
    ~ScopedListener() override { closed = true; }
    void onEvent(int, int, double) override { check(); }
    void onEvent(int, int, int) override { check(); }
    // Any call made once `closed` is set counts as late.
    void check() {
        if (closed.load())
            ++lateCalls;
        ++calls;
    }
    std::atomic<bool> closed{false};
    std::atomic<int> calls{0};
    std::atomic<int>& lateCalls;
};

TEST_F(LoaderStressConcurrency, ListenerClearedAndDestroyedDuringNotifications) {
    startAudio();
    std::atomic<int> lateCalls{0};
    std::atomic<bool> switching{true};
    std::thread requests([&] {
        const char* names[] = {"A", "C", "R", "B"};
        // Cycles through A, C, R and B, one request every 3 ms, until the main loop ends.
        for (int i = 0; switching.load(); ++i) {
            loader->requestKit(names[i % 4]);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    int delivered = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        auto* listener = new ScopedListener(lateCalls);
        loader->getSetupData().setListener(listener);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        loader->getSetupData().setListener(nullptr);
        // Set after clearing, so a call counts as late only if it arrives after
        // setListener(nullptr) has returned.
        listener->closed = true; // from here on any call is late
        delivered += listener->calls.load();
        // Deleted at once: the test relies on no call reaching the listener after it has been
        // cleared.
        delete listener;
    }
    switching = false;
    requests.join();
    EXPECT_EQ(lateCalls.load(), 0);
    // Proves the listeners were really notified while they were set.
    EXPECT_GT(delivered, 0);
}

} // namespace
