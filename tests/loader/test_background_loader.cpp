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

    // Requesting the loaded kit runs a full pass of hand-shakes again.
    loadAndWait("A");
    EXPECT_EQ(audio.acks().size(), 400u);
    EXPECT_TRUE(shutDown());
}

// A newer request ends the load in progress at the next key; the new kit
// starts from key 0 and the keys already exchanged stay.
TEST_F(BackgroundLoaderConcurrency, NewerRequestCancelsAtTheNextKey) {
    loadAndWait("C");
    loader->requestKit("A");
    ASSERT_TRUE(audio.acknowledge(0, 49));
    ASSERT_TRUE(audio.waitPublished(50));
    loader->requestKit("B");
    ASSERT_TRUE(audio.waitPublished(0));
    EXPECT_EQ(audio.acks().back(), 49);

    // A stopped after slot 49: slots below are A's, the rest still C's.
    auto active = mapOf(setup(), SetupDataLocal::kActiveMap);
    EXPECT_EQ(active->keys[36], mapOf(setup(), "A")->keys[36]);
    EXPECT_FALSE(active->keys[40]);
    EXPECT_EQ(active->keys[60], mapOf(setup(), "C")->keys[60]);
    expectConsistent(setup());

    audio.start();
    ASSERT_TRUE(idle());
    audio.stop();
    expectActiveIs(setup(), "B");
    expectConsistent(setup());
    EXPECT_EQ(audio.acks().size(), 200u + 50u + 200u);
    EXPECT_TRUE(shutDown());
}

TEST_F(BackgroundLoaderConcurrency, OnlyTheLastOfQuickRequestsLoads) {
    loadertest::RecordingListener listener;
    setup().setListener(&listener);
    loader->requestKit("A");
    loader->requestKit("B");
    loader->requestKit("C");
    // No key is acknowledged before all three are in, so A and B cannot
    // change anything; only C's 200 keys and its 3 channels go through.
    audio.start();
    ASSERT_TRUE(idle());
    audio.stop();
    setup().setListener(nullptr);
    expectActiveIs(setup(), "C");
    EXPECT_EQ(audio.acks().size(), 200u);
    EXPECT_EQ(listener.totals().size(), 3u);
    EXPECT_TRUE(shutDown());
}

// Without audio blocks the load waits at key 0; shutting down ends it.
TEST_F(BackgroundLoaderConcurrency, WaitingLoadEndsAtShutdown) {
    loader->requestKit("A");
    ASSERT_TRUE(audio.waitPublished(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(audio.record().pending);
    EXPECT_EQ(setup().getKeysDone(), 0);
    EXPECT_TRUE(loader->isBusy());
    ASSERT_TRUE(shutDown());
    EXPECT_FALSE(mapOf(setup(), SetupDataLocal::kActiveMap)->keys[36]);
    EXPECT_EQ(setup().getLoadState(), SetupDataLocal::LoadState::Cancelled);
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
        ASSERT_TRUE(side.waitPublished(0)); // published after step 1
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
