// The loader thread: its request queue of depth one, cancellation, shutdown
// and the reporting of load errors.
#include "LoaderFixture.h"

#include "engine/DataLoad.h"
#include "engine/Thread.h"

#include <boost/bind/bind.hpp>

#include <cstdlib>

namespace {

using bz::DataLoad;
using bz::SetupDataLocal;
using loadertest::AudioSide;
using loadertest::eventually;
using loadertest::expectActiveIs;
using loadertest::expectConsistent;
using loadertest::mapOf;

// A running loader as the engine builds and tears it down.
class BackgroundLoaderConcurrency : public ::testing::Test {
  protected:
    BackgroundLoaderConcurrency()
        : kits(loadertest::standardKits()), setupFile(kits.writeTo(folder.path())),
          loader(new DataLoad(setupFile, folder.path())), audio(loader->getSetupData()) {
        loader->setSampleRate(44100.0);
        thread.start(boost::bind(&DataLoad::run, loader));
    }
    ~BackgroundLoaderConcurrency() override {
        if (!joined)
            shutDown();
    }

    // The engine's order: clear a pending hand-shake, stop, wake, join.
    // False when the thread did not end in time.
    bool shutDown(bool wakeHandshake = true) {
        audio.stop();
        {
            boost::lock_guard<boost::mutex> lock(audio.mutex());
            if (audio.unguardedRecord().keyInProgress != -1 && audio.unguardedRecord().pending)
                audio.unguardedRecord().pending = false;
        }
        loader->stop(true);
        if (wakeHandshake)
            audio.condition().notify_one();
        joined = loadertest::joinWithin(thread);
        return joined;
    }

    bool idle() {
        return eventually([this] { return !loader->isBusy(); });
    }

    // Loads `kit` with the audio side running and waits until done.
    void loadAndWait(const std::string& kit) {
        audio.start();
        loader->requestKit(kit);
        EXPECT_TRUE(idle());
        audio.stop();
    }

    SetupDataLocal& setup() { return loader->getSetupData(); }

    kdrtest::TempFolder folder;
    kdrtest::TestKit kits;
    std::string setupFile;
    boost::shared_ptr<DataLoad> loader;
    AudioSide audio;
    bz::Thread thread;
    bool joined = false;
};

TEST_F(BackgroundLoaderConcurrency, LoadsTheRequestedKitAndAnswersLookups) {
    EXPECT_FALSE(loader->isBusy());
    loadAndWait("A");
    expectActiveIs(setup(), "A");
    expectConsistent(setup());
    EXPECT_EQ(setup().getLoadState(), SetupDataLocal::LoadState::Complete);

    std::vector<std::uint32_t> types;
    loader->getType(42, types);
    EXPECT_EQ(types, std::vector<std::uint32_t>{4});
    bz::ChannelList channels;
    channels.reserve(8);
    int velStart = 0, velEnd = 0;
    loader->getChannels(42, 100, channels, velStart, velEnd);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->fileName, "hat");
    EXPECT_EQ(velStart, 0);
    EXPECT_EQ(velEnd, 127);
    channels.clear();
    loader->getChannels(38 + 1, 100, channels, velStart, velEnd); // empty slot
    EXPECT_TRUE(channels.empty());
    EXPECT_EQ(velStart, -1);

    // Requesting the loaded kit runs loadKit again, which changes nothing.
    loadAndWait("A");
    EXPECT_EQ(audio.acks().size(), 1u);
    EXPECT_TRUE(loader->waitUntilLoaded(std::chrono::milliseconds(0)));
    EXPECT_TRUE(shutDown());
}

// A newer request abandons a load whose exchange waits: "active" keeps the
// old kit whole (never a mix), then the newest kit goes in.
TEST_F(BackgroundLoaderConcurrency, NewerRequestAbandonsAWaitingExchange) {
    loadAndWait("C");
    loader->requestKit("A");
    ASSERT_TRUE(audio.waitPublished());
    EXPECT_FALSE(loader->waitUntilLoaded(std::chrono::milliseconds(20)));
    loader->requestKit("B");
    // B's exchange is published in place of A's.
    ASSERT_TRUE(eventually([this] {
        return kdrtest::keysText(audio.record().keys) ==
               kdrtest::keysText(kdrtest::keySet({36, 40, 42, 49, 60, 61}));
    }));
    expectActiveIs(setup(), "C");

    audio.start();
    ASSERT_TRUE(loader->waitUntilLoaded(std::chrono::seconds(10)));
    audio.stop();
    expectActiveIs(setup(), "B");
    expectConsistent(setup());
    EXPECT_EQ(audio.acks().size(), 2u); // C, B
    EXPECT_TRUE(shutDown());
}

TEST_F(BackgroundLoaderConcurrency, OnlyTheLastOfQuickRequestsLoads) {
    loadertest::RecordingListener listener;
    setup().setListener(&listener);
    loader->requestKit("A");
    loader->requestKit("B");
    loader->requestKit("C");
    // No exchange is acknowledged before C's is published (an exchange of A
    // or B published meanwhile is withdrawn by the newer request; the loader
    // thread may be slow to see that), so A and B cannot change anything;
    // only C goes in.
    ASSERT_TRUE(eventually([this] {
        const bz::KeyHandshake record = audio.record();
        return record.pending &&
               kdrtest::keysText(record.keys) == kdrtest::keysText(kdrtest::keySet({36, 40, 60}));
    }));
    audio.start();
    ASSERT_TRUE(idle());
    audio.stop();
    setup().setListener(nullptr);
    expectActiveIs(setup(), "C");
    EXPECT_EQ(audio.acks().size(), 1u);
    EXPECT_EQ(listener.totals().back(), static_cast<int>(3 * 6 * kits.frames()));
    EXPECT_TRUE(shutDown());
}

// Without audio blocks the prepared load waits for its hand-shake; shutting
// down ends it and frees what it read.
TEST_F(BackgroundLoaderConcurrency, WaitingLoadEndsAtShutdown) {
    loader->requestKit("A");
    ASSERT_TRUE(audio.waitPublished());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(audio.record().pending);
    EXPECT_EQ(setup().getKeysDone(), 200 - 6);
    EXPECT_TRUE(loader->isBusy());
    ASSERT_TRUE(shutDown());
    EXPECT_FALSE(mapOf(setup(), SetupDataLocal::kActiveMap)->keys[36]);
    EXPECT_EQ(setup().getLoadState(), SetupDataLocal::LoadState::Cancelled);
    EXPECT_EQ(setup().getMemoryTotal(), 0u);
}

// The key was published after the engine's first shutdown step had looked
// for a pending flag to clear; the wait still ends, with or without the
// engine's own notification of the hand-shake condition.
TEST_F(BackgroundLoaderConcurrency, ShutdownEndsAWaitPublishedAfterPendingWasCleared) {
    for (bool engineWakes : {true, false}) {
        SCOPED_TRACE(engineWakes);
        auto other = boost::shared_ptr<DataLoad>(new DataLoad(setupFile, folder.path()));
        AudioSide side(other->getSetupData());
        bz::Thread otherThread;
        otherThread.start(boost::bind(&DataLoad::run, other));
        bz::KeyHandshake* record;
        boost::mutex* mutex;
        boost::condition_variable* condition;
        other->getSetupData().getSyncPointers(record, mutex, condition);
        {
            boost::lock_guard<boost::mutex> lock(*mutex); // engine step 1: nothing pending yet
            if (record->keyInProgress != -1 && record->pending)
                record->pending = false;
        }
        other->requestKit("A");
        ASSERT_TRUE(side.waitPublished()); // published after step 1
        other->stop(true);
        if (engineWakes)
            condition->notify_one();
        EXPECT_TRUE(loadertest::joinWithin(otherThread));
    }
    EXPECT_TRUE(shutDown());
}

TEST_F(BackgroundLoaderConcurrency, StopWhileIdleAndRequestNotTaken) {
    loader->stop(true);
    loader->requestKit("A"); // after stop: dropped
    ASSERT_TRUE(shutDown());
    EXPECT_TRUE(audio.acks().empty());
    EXPECT_FALSE(mapOf(setup(), SetupDataLocal::kActiveMap)->keys[36]);
}

// A load error reaches the user as two notices, the error text in between
// on standard output, and the loader keeps taking requests.
TEST_F(BackgroundLoaderConcurrency, LoadErrorsAreReportedAndTheLoaderGoesOn) {
    setenv("KDR_NO_DIALOGS", "1", 1);
    struct Case {
        const char* kit;
        std::string text;
    };
    const Case cases[] = {
        {"Nope", "SetupDataLocal::bz::SetupDataLocal::loadKit: The kit name does not exist : Nope"},
        {"Broken",
         "Error : Unable to open file \"" + folder.path() + "/samples/gone-L\" for reading."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kit);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        loadAndWait(c.kit);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, c.text + "\n");
        EXPECT_EQ(err, "ERROR: " + c.text +
                           "\nERROR: Unable to find some samples. Please re-install Brenzo Darvela "
                           "Drum.\n");
        EXPECT_EQ(setup().getLoadState(), SetupDataLocal::LoadState::Failed);
    }
    loadAndWait("B");
    expectActiveIs(setup(), "B");
    expectConsistent(setup(), {"gone"});
    EXPECT_TRUE(shutDown());
}

// A sample rate change reloads the requested kit at the new rate; the
// default request made at the same time as another request never wins.
TEST_F(BackgroundLoaderConcurrency, RateChangeReloadsAndDefaultNeverOverwrites) {
    EXPECT_FALSE(loader->isKitRequested());
    audio.start();
    loader->requestKit("B");
    EXPECT_TRUE(loader->requestKitIfNone("A")); // a kit is requested: no effect
    ASSERT_TRUE(loader->waitUntilLoaded(std::chrono::seconds(10)));
    expectActiveIs(setup(), "B");
    EXPECT_EQ(loadertest::channelOf(setup(), "kick")->stream->getSampleRate(), 44100.0);

    loader->setSampleRate(48000.0);
    ASSERT_TRUE(loader->waitUntilLoaded(std::chrono::seconds(10)));
    audio.stop();
    expectActiveIs(setup(), "B");
    expectConsistent(setup());
    EXPECT_EQ(loadertest::channelOf(setup(), "kick")->stream->getSampleRate(), 48000.0);
    EXPECT_EQ(audio.acks().size(), 2u);
    EXPECT_TRUE(shutDown());
}

TEST(LoaderThread, StartsOnceAndJoins) {
    std::atomic<int> runs{0};
    bz::Thread thread;
    EXPECT_FALSE(thread.isStarted());
    EXPECT_FALSE(thread.getThread());
    thread.join(); // nothing started: returns
    thread.start([&runs] { ++runs; });
    EXPECT_TRUE(thread.isStarted());
    EXPECT_THROW(thread.start([] {}), std::logic_error);
    thread.join();
    thread.join();
    EXPECT_EQ(runs.load(), 1);
}

TEST(LoaderConstruction, SetupErrorsPropagate) {
    kdrtest::TempFolder folder;
    EXPECT_THROW(DataLoad(folder.path() + "/data/SetupData.xml", folder.path()), std::logic_error);
}

} // namespace
