// Exchanging a kit into the map "active": samples read first, then every
// changed slot at once after one hand-shake, with a thread standing in for
// the audio side.
#include "LoaderFixture.h"

#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>

namespace {

using bz::SetupDataLocal;
using kdrtest::keySet;
using kdrtest::keysText;
using loadertest::AudioSide;
using loadertest::channelOf;
using loadertest::expectActiveIs;
using loadertest::expectConsistent;
using loadertest::mapOf;

class KitLoadingConcurrency : public ::testing::Test {
  protected:
    KitLoadingConcurrency()
        : kits(loadertest::standardKits()), setupFile(kits.writeTo(folder.path())),
          setup(setupFile, folder.path()), audio(setup) {}

    // Loads `kit` on this thread while the audio side acknowledges every key.
    void load(const std::string& kit) {
        audio.start();
        try {
            setup.loadKit(kit);
        } catch (...) {
            audio.stop();
            throw;
        }
        audio.stop();
    }

    std::size_t acksSoFar() const { return audio.acks().size(); }

    kdrtest::TempFolder folder;
    kdrtest::TestKit kits;
    std::string setupFile;
    SetupDataLocal setup;
    AudioSide audio;
};

TEST_F(KitLoadingConcurrency, LoadsAKitIntoTheActiveMap) {
    load("A");
    expectActiveIs(setup, "A");
    expectConsistent(setup);
    EXPECT_EQ(setup.getKeysDone(), 200);
    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Complete);
    EXPECT_EQ(audio.record().keyInProgress, -1);
    EXPECT_FALSE(audio.record().pending);
    EXPECT_FALSE(setup.isInExchange(36));

    // One hand-shake for the slots that change, nothing for the empty ones.
    ASSERT_EQ(audio.acks().size(), 1u);
    EXPECT_EQ(keysText(audio.acks()[0]), keysText(keySet({36, 38, 42, 49, 51, 60})));
    // The instrument of each slot is bound with it.
    EXPECT_EQ(setup.getActiveType(42), 4u);
    EXPECT_EQ(setup.getActiveType(60), 7u);
    EXPECT_EQ(setup.getActiveType(61), 0u);

    // The samples arrive descrambled, planar, at their frame count.
    auto kick = channelOf(setup, "kick");
    ASSERT_TRUE(kick->stream);
    const std::uint64_t frames = kits.frames();
    ASSERT_EQ(kick->stream->getFrames(), frames);
    EXPECT_EQ(kick->stream->getSize(), 6 * frames);
    const unsigned char* data = kick->stream->getData();
    for (std::size_t i = 0; i < frames; i += 7) {
        for (bool right : {false, true}) {
            const unsigned char* p = data + 3 * (right ? frames + i : i);
            std::int32_t value = (static_cast<std::int32_t>(static_cast<std::int8_t>(p[2])) << 16) |
                                 (p[1] << 8) | p[0];
            EXPECT_EQ(value, kdrtest::TestKit::sampleValue("kick", i, right)) << i;
        }
    }
    // A file listed twice by one key counts twice; one shared by two keys too.
    EXPECT_EQ(channelOf(setup, "hat")->usage.count(), 2);
    EXPECT_EQ(channelOf(setup, "shared")->usage.count(), 2);
    EXPECT_EQ(setup.getMemoryTotal(), 5u * 6 * frames); // kick snare hat shared x, once each
}

TEST_F(KitLoadingConcurrency, ReloadingTheLoadedKitChangesNothing) {
    load("A");
    std::map<std::string, std::pair<bz::AudioStream*, int>> before;
    for (const auto& [file, channel] : setup.getKitData()->getChannels())
        before[file] = {channel->stream.get(), channel->usage.count()};
    const std::uint32_t memory = setup.getMemoryTotal();
    loadertest::RecordingListener listener;
    setup.setListener(&listener);

    load("A");
    setup.setListener(nullptr);
    EXPECT_EQ(acksSoFar(), 1u); // no second hand-shake
    for (const auto& [file, channel] : setup.getKitData()->getChannels()) {
        EXPECT_EQ(channel->stream.get(), before[file].first) << file;
        EXPECT_EQ(channel->usage.count(), before[file].second) << file;
    }
    EXPECT_EQ(setup.getMemoryTotal(), memory);
    EXPECT_TRUE(listener.totals().empty()); // nothing loaded or released
}

TEST_F(KitLoadingConcurrency, SwitchingKeepsSharedChannelsAndReleasesTheRest) {
    load("A");
    auto shared = channelOf(setup, "shared");
    auto kick = channelOf(setup, "kick");
    auto snare = channelOf(setup, "snare");
    bz::AudioStream* sharedStream = shared->stream.get();
    bz::AudioStream* kickStream = kick->stream.get();
    boost::shared_ptr<bz::AudioStream> heldByAVoice = snare->stream;

    load("B");
    expectActiveIs(setup, "B");
    expectConsistent(setup);
    // Only the slots whose key differs were exchanged.
    ASSERT_EQ(audio.acks().size(), 2u);
    EXPECT_EQ(keysText(audio.acks()[1]), keysText(keySet({36, 38, 42, 49, 51, 60, 61})));
    EXPECT_EQ(setup.getActiveType(61), 8u);
    // Used by 49 and 51 in A, by 49 only in B: same stream, usage 2 -> 1.
    EXPECT_EQ(shared->usage.count(), 1);
    EXPECT_EQ(shared->stream.get(), sharedStream);
    EXPECT_EQ(kick->stream.get(), kickStream);
    // B has no slot 38: emptied, its channel released (the voice's reference
    // keeps the data alive until it lets go).
    EXPECT_FALSE(mapOf(setup, SetupDataLocal::kActiveMap)->keys[38]);
    EXPECT_FALSE(snare->stream);
    EXPECT_EQ(snare->usage.count(), 0);
    EXPECT_EQ(heldByAVoice->getFrames(), kits.frames());
    // x moved from 60 to 61: released at 60, loaded again at 61.
    EXPECT_EQ(channelOf(setup, "x")->usage.count(), 1);

    load("C");
    expectActiveIs(setup, "C");
    expectConsistent(setup);
    EXPECT_FALSE(shared->stream);
}

// Repeated files are matched pair by pair, so counts stay exact.
TEST_F(KitLoadingConcurrency, RepeatedFilesKeepExactCounts) {
    struct Step {
        const char* kit;
        int hatUses;
    };
    const Step steps[] = {{"A", 2}, {"R", 3}, {"B", 1}, {"R", 3}, {"A", 2}, {"C", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kit);
        load(step.kit);
        EXPECT_EQ(channelOf(setup, "hat")->usage.count(), step.hatUses);
        expectConsistent(setup);
    }
    EXPECT_FALSE(channelOf(setup, "hat")->stream);
}

// The new kit's samples are counted as they are read, while the old kit's
// are still held; the exchange then releases what the new kit does not use.
TEST_F(KitLoadingConcurrency, MemoryNotificationsAndPeakDuringASwitch) {
    loadertest::RecordingListener listener;
    setup.setListener(&listener);
    const int size = static_cast<int>(6 * kits.frames());
    load("A"); // reads kick snare hat shared x, then exchanges
    EXPECT_EQ(listener.totals(),
              (std::vector<int>{size, 2 * size, 3 * size, 4 * size, 5 * size, 5 * size}));
    EXPECT_EQ(setup.getMemoryPeak(), 5u * size);

    load("C"); // reads kick-c c40 c60 with A's five held, then releases A's
    std::vector<int> totals = listener.totals();
    ASSERT_EQ(totals.size(), 10u);
    EXPECT_EQ(totals[8], 8 * size);
    EXPECT_EQ(totals.back(), 3 * size);
    EXPECT_EQ(setup.getMemoryTotal(), 3u * size);
    EXPECT_EQ(setup.getMemoryPeak(), 8u * size);
    EXPECT_EQ(listener.others(), 0u);
    setup.setListener(nullptr);
}

// With no acknowledgement the prepared kit waits: the old kit stays whole
// and playable apart from the keys in exchange; a cancel drops what was
// read and leaves "active" as it was.
TEST_F(KitLoadingConcurrency, WaitsForTheAudioSideAndEndsOnCancel) {
    load("C");
    auto loading = std::async(std::launch::async, [this] { setup.loadKit("A"); });
    ASSERT_TRUE(audio.waitPublished());
    EXPECT_EQ(loading.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(keysText(audio.record().keys), keysText(keySet({36, 38, 40, 42, 49, 51, 60})));
    EXPECT_TRUE(setup.isInExchange(36));
    EXPECT_FALSE(setup.isInExchange(41));
    EXPECT_EQ(setup.getKeysDone(), 200 - 7);
    EXPECT_EQ(setup.getMemoryTotal(), 3u * 6 * kits.frames() + 5u * 6 * kits.frames());
    expectActiveIs(setup, "C");

    setup.setCancel(true);
    setup.wakeHandshake();
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    loading.get();
    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Cancelled);
    EXPECT_EQ(audio.record().keyInProgress, -1);
    EXPECT_FALSE(audio.record().pending);
    EXPECT_FALSE(setup.isInExchange(36));
    expectActiveIs(setup, "C");
    expectConsistent(setup);

    // The flag was taken by that load: the next one runs in full.
    load("A");
    expectActiveIs(setup, "A");
}

// While no block runs (the effect is suspended) the loader exchanges at
// once, and hands the keys it changed to the next block, whose voices on
// them must go.
TEST_F(KitLoadingConcurrency, SuspendedAudioExchangesWithoutWaiting) {
    audio.setRunning(false);
    setup.loadKit("A");
    expectActiveIs(setup, "A");
    expectConsistent(setup);
    EXPECT_TRUE(audio.acks().empty());
    EXPECT_EQ(keysText(setup.takeStaleVoices()), keysText(keySet({36, 38, 42, 49, 51, 60})));
    EXPECT_TRUE(setup.takeStaleVoices().empty());

    // Suspended while an exchange waits: it goes through at once.
    audio.setRunning(true);
    auto loading = std::async(std::launch::async, [this] { setup.loadKit("C"); });
    ASSERT_TRUE(audio.waitPublished());
    audio.setRunning(false);
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    loading.get();
    expectActiveIs(setup, "C");
    EXPECT_TRUE(setup.takeStaleVoices().has(40));
}

// A new rate makes the next load read every stream at another rate again
// (prepared, then exchanged); streams already at the rate stay.
TEST_F(KitLoadingConcurrency, StreamsAtAnotherRateAreReadAgain) {
    load("A");
    auto kick = channelOf(setup, "kick");
    const bz::AudioStream* before = kick->stream.get();
    setup.setSampleRate(88200.0);
    load("A");
    ASSERT_EQ(audio.acks().size(), 2u);
    EXPECT_EQ(keysText(audio.acks()[1]), keysText(audio.acks()[0]));
    ASSERT_TRUE(kick->stream);
    EXPECT_NE(kick->stream.get(), before);
    EXPECT_EQ(kick->stream->getSampleRate(), 88200.0);
    // Twice the rate, twice the frames (the resampler's length, give or take one).
    EXPECT_NEAR(static_cast<double>(kick->stream->getFrames()), 2.0 * kits.frames(), 1.0);
    expectConsistent(setup);
    const std::uint64_t memory = setup.getMemoryTotal();

    load("A"); // at the rate already: nothing
    EXPECT_EQ(audio.acks().size(), 2u);
    EXPECT_EQ(setup.getMemoryTotal(), memory);
}

// A sample that cannot be read plays nothing; the rest of the kit is
// exchanged completely, the error is raised afterwards, and the next load
// of the kit reads the file again.
TEST_F(KitLoadingConcurrency, MissingSampleLeavesTheRestOfTheKitPlaying) {
    load("A");
    audio.start();
    try {
        setup.loadKit("Broken");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("samples/gone-L"), std::string::npos)
            << error.what();
    }
    audio.stop();

    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Failed);
    EXPECT_EQ(setup.getKeysDone(), 200);
    EXPECT_EQ(audio.record().keyInProgress, -1);
    EXPECT_FALSE(setup.isInExchange(36));
    expectActiveIs(setup, "Broken");
    auto gone = channelOf(setup, "gone");
    EXPECT_FALSE(gone->stream);
    EXPECT_EQ(gone->usage.count(), 1);
    EXPECT_TRUE(channelOf(setup, "fresh")->stream);
    EXPECT_TRUE(channelOf(setup, "late")->stream); // after the failing key
    expectConsistent(setup, {"gone"});

    // Selecting the kit again retries the file: still missing, same error.
    EXPECT_THROW(load("Broken"), std::runtime_error);
    // Repaired: the next load reads it.
    kdrtest::TestKit whole;
    whole.kit("Broken").key(36, {"kick", "fresh", "gone"}, 1).key(70, {"late"}, 8);
    whole.writeTo(folder.path() + "/repair");
    std::filesystem::copy(folder.path() + "/repair/samples", folder.path() + "/samples",
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
    load("Broken");
    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Complete);
    ASSERT_TRUE(gone->stream);
    EXPECT_EQ(gone->stream->getFrames(), kits.frames());
    expectConsistent(setup);

    load("C");
    expectConsistent(setup);
    EXPECT_FALSE(gone->stream);
}

TEST(KitLoading, UnknownKitOrKitWithoutMapIsALogicError) {
    kdrtest::TempFolder folder;
    kdrtest::TestKit kits = loadertest::standardKits();
    SetupDataLocal setup(kits.writeTo(folder.path()), folder.path());
    struct Case {
        const char* kit;
        const char* message;
    };
    const Case cases[] = {
        {"Nope", "SetupDataLocal::bz::SetupDataLocal::loadKit: The kit name does not exist : Nope"},
        {"a", "SetupDataLocal::bz::SetupDataLocal::loadKit: The kit name does not exist : a"},
        {"NoMap",
         "SetupDataLocal::bz::SetupDataLocal::loadKit: The map name does not exist : NoMap"},
    };
    for (const Case& c : cases) {
        try {
            setup.loadKit(c.kit); // fails before any hand-shake
            ADD_FAILURE() << c.kit;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Failed);
    }
    bz::KeyHandshake* record;
    boost::mutex* mutex;
    boost::condition_variable* condition;
    setup.getSyncPointers(record, mutex, condition);
    EXPECT_EQ(record->keyInProgress, -1);
    EXPECT_EQ(setup.getMemoryTotal(), 0u);
}

TEST(KitLoading, ConstructionReadsTheSetupFileAndAddsTheActiveMap) {
    kdrtest::TempFolder folder;
    kdrtest::TestKit kits = loadertest::standardKits();
    SetupDataLocal setup(kits.writeTo(folder.path()), folder.path());
    auto active = mapOf(setup, SetupDataLocal::kActiveMap);
    ASSERT_TRUE(active);
    for (const auto& slot : active->keys)
        EXPECT_FALSE(slot);
    EXPECT_TRUE(setup.getKitData()->hasKit("A"));
    EXPECT_EQ(setup.getSampleRate(), 44100.0);
    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Idle);

    EXPECT_THROW(SetupDataLocal(folder.path() + "/data/None.xml", folder.path()), std::logic_error);
}

} // namespace
