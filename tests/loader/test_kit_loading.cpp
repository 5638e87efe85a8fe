// Exchanging a kit key by key into the map "active", with a thread standing
// in for the audio side of the hand-shake.
#include "LoaderFixture.h"

#include <future>
#include <memory>
#include <stdexcept>

namespace {

using bz::SetupDataLocal;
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

    // One hand-shake per slot, in order.
    ASSERT_EQ(audio.acks().size(), 200u);
    for (int key = 0; key < 200; ++key)
        EXPECT_EQ(audio.acks()[key], key);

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
    EXPECT_EQ(acksSoFar(), 400u);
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

TEST_F(KitLoadingConcurrency, MemoryNotificationsFollowEachChannel) {
    loadertest::RecordingListener listener;
    setup.setListener(&listener);
    load("A"); // 7 channel entries: kick snare hat hat shared shared x
    std::vector<int> totals = listener.totals();
    ASSERT_EQ(totals.size(), 7u);
    const int size = static_cast<int>(6 * kits.frames());
    EXPECT_EQ(totals,
              (std::vector<int>{size, 2 * size, 3 * size, 3 * size, 4 * size, 4 * size, 5 * size}));

    load("C"); // releases 7 entries, loads 3
    totals = listener.totals();
    ASSERT_EQ(totals.size(), 17u);
    EXPECT_EQ(totals.back(), static_cast<int>(setup.getMemoryTotal()));
    EXPECT_EQ(totals.back(), 3 * size);
    EXPECT_EQ(listener.others(), 0u);
}

// With no audio blocks, the load waits at its first key; the cancel flag,
// followed by a wake-up, ends the wait without changing the slot.
TEST_F(KitLoadingConcurrency, WaitsForTheAudioSideAndEndsOnCancel) {
    auto loading = std::async(std::launch::async, [this] { setup.loadKit("A"); });
    ASSERT_TRUE(audio.waitPublished(0));
    ASSERT_TRUE(audio.acknowledge(0, 36)); // slot 36 exchanged
    ASSERT_TRUE(audio.waitPublished(37));
    EXPECT_EQ(loading.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(setup.getKeysDone(), 37);

    setup.setCancel(true);
    setup.wakeHandshake();
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    loading.get();
    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Cancelled);
    EXPECT_EQ(audio.record().keyInProgress, -1);
    EXPECT_FALSE(audio.record().pending);
    auto active = mapOf(setup, SetupDataLocal::kActiveMap);
    EXPECT_EQ(active->keys[36], mapOf(setup, "A")->keys[36]);
    EXPECT_FALSE(active->keys[38]);
    expectConsistent(setup);

    // The flag was taken by that load: the next one runs in full.
    load("A");
    expectActiveIs(setup, "A");
}

TEST_F(KitLoadingConcurrency, MissingSampleLeavesTheDocumentedFailureState) {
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
    EXPECT_EQ(setup.getKeysDone(), 36);
    // The failing key stays in progress (its hits stay dropped) until the next load.
    EXPECT_EQ(audio.record().keyInProgress, 36);
    EXPECT_FALSE(audio.record().pending);

    auto active = mapOf(setup, SetupDataLocal::kActiveMap);
    auto a = mapOf(setup, "A");
    EXPECT_FALSE(active->keys[36]);           // both kits had 36: emptied, not assigned
    EXPECT_EQ(active->keys[38], a->keys[38]); // later slots keep the old kit
    EXPECT_EQ(active->keys[60], a->keys[60]);
    auto gone = channelOf(setup, "gone");
    ASSERT_TRUE(gone->stream); // kept, empty
    EXPECT_EQ(gone->stream->getFrames(), 0u);
    EXPECT_EQ(gone->usage.count(), 0);
    // kick stayed from A's 36 and fresh was loaded before gone failed; the
    // slot is empty, so neither keeps a use or its memory.
    EXPECT_FALSE(channelOf(setup, "kick")->stream);
    EXPECT_FALSE(channelOf(setup, "fresh")->stream);
    expectConsistent(setup, {"gone"});

    // The empty stream is not read again: the next load of the kit completes.
    load("Broken");
    EXPECT_EQ(setup.getLoadState(), SetupDataLocal::LoadState::Complete);
    EXPECT_EQ(audio.record().keyInProgress, -1);
    EXPECT_EQ(gone->usage.count(), 1);
    EXPECT_EQ(gone->stream->getFrames(), 0u);
    expectActiveIs(setup, "Broken");
    expectConsistent(setup, {"gone"});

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
