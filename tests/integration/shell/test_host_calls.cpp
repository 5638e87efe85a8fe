// What the plug-in asks of its host, and how it copes with the answers.
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "PluginFixture.h"

namespace {

// Sixteen output channels that start out full of a value the plug-in must
// overwrite.
template <typename Sample> struct Outputs {
    // Every sample starts at 0.5, so any channel the plug-in leaves untouched fails allSilent.
    // pointers holds one raw pointer per channel, the layout the process calls take, and data is
    // not resized after construction.
    explicit Outputs(int frames) : data(16, std::vector<Sample>(frames, Sample(0.5))) {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }
    // True only when every sample of all sixteen channels is exactly zero. A single leftover 0.5
    // makes it false, which is how the tests tell a written block from an untouched one.
    bool allSilent() const {
        for (const auto& channel : data)
            for (Sample s : channel)
                if (s != Sample(0))
                    return false;
        return true;
    }
    std::vector<std::vector<Sample>> data;
    std::vector<Sample*> pointers;
};

// A multiset keeps duplicates, so two version requests would not compare equal to a set holding
// one.
std::multiset<std::int32_t> opcodesOf(const std::vector<bz::host::HostCall>& calls) {
    std::multiset<std::int32_t> opcodes;
    for (const auto& call : calls)
        opcodes.insert(call.opcode);
    return opcodes;
}

} // namespace

// A version answer of zero makes load fail before any effect exists, and leaves no loaded effect
// behind.
TEST(HostVersion, ZeroMeansNoHostAndNoEffect) {
    bz::host::PluginHost host;
    host.setVersionAnswer(0);
    EXPECT_FALSE(host.load(KDR_PLUGIN_PATH));
    EXPECT_FALSE(host.isLoaded());
    // Only the version was asked: no effect was built, so none asked for MIDI.
    EXPECT_EQ(opcodesOf(host.calls()), std::multiset<std::int32_t>{audioMasterVersion});
}

// Each non-zero answer tried here, from 1 up to 2400, must still give an effect.
TEST(HostVersion, AnyOtherAnswerGivesAnEffect) {
    for (std::int32_t version : {1, 2300, 2400}) {
        bz::host::PluginHost host;
        host.setVersionAnswer(version);
        EXPECT_TRUE(host.load(KDR_PLUGIN_PATH)) << version;
    }
}

// Load itself makes exactly two calls: the version request, then a MIDI request with value 1.
// After clearCalls, open, sample rate, block size and suspend add no MIDI request. Each of the two
// resumes adds one, so exactly two calls remain.
TEST(HostCalls, MidiIsRequestedAtConstructionAndOnEveryResume) {
    bz::host::PluginHost host;
    ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
    auto calls = host.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_EQ(calls[1].opcode, audioMasterWantMidi);
    EXPECT_EQ(calls[1].value, 1);

    host.clearCalls();
    host.open();
    host.setSampleRate(48000.0f);
    host.setBlockSize(256);
    host.suspend();
    EXPECT_EQ(host.countCalls(audioMasterWantMidi), 0) << "switching off asks nothing";
    host.resume();
    host.suspend();
    host.resume();
    auto requests = host.calls();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& call : requests) {
        EXPECT_EQ(call.opcode, audioMasterWantMidi);
        EXPECT_EQ(call.value, 1);
    }
}

// Each host records only its own instance's calls. A parameter set on one instance leaves the
// other at its default: Bpm, index 6, starts at one third.
TEST(HostCalls, TwoInstancesKeepTheirOwnHosts) {
    bz::host::PluginHost first, second;
    ASSERT_TRUE(first.load(KDR_PLUGIN_PATH));
    ASSERT_TRUE(second.load(KDR_PLUGIN_PATH));
    first.clearCalls();
    second.clearCalls();
    first.resume();
    EXPECT_EQ(first.countCalls(audioMasterWantMidi), 1);
    EXPECT_EQ(second.countCalls(audioMasterWantMidi), 0);
    first.setParameter(6, 0.25f);
    EXPECT_FLOAT_EQ(second.getParameter(6), 1.0f / 3.0f);
}

using ProcessCalls = PluginFixture;

// Each block asks for the time once in either precision, so the count goes from 1 to 2. Both
// requests pass the same filter value.
TEST_F(ProcessCalls, EveryBlockAsksForTheTimeWithTheTransportFilter) {
    host.clearCalls();
    Outputs<float> single(64);
    host.processReplacing(nullptr, single.pointers.data(), 64);
    EXPECT_EQ(host.timeRequests(), 1);
    EXPECT_EQ(host.lastTimeFilter(), 0x2E03);
    Outputs<double> twice(64);
    host.processDoubleReplacing(nullptr, twice.pointers.data(), 64);
    EXPECT_EQ(host.timeRequests(), 2);
    EXPECT_EQ(host.lastTimeFilter(), 0x2E03);
}

// With the transport playing and no events sent, each block must overwrite the 0.5 fill with zeros
// in every channel. Block lengths run from 1 to 4096 frames.
TEST_F(ProcessCalls, AllSixteenChannelsAreWrittenInBothPrecisions) {
    host.setPlaying(true);
    // Growing, shrinking and growing again exercises the scratch buffers.
    for (int frames : {512, 256, 1024, 1, 4096}) {
        Outputs<float> single(frames);
        host.processReplacing(nullptr, single.pointers.data(), frames);
        EXPECT_TRUE(single.allSilent()) << frames;
        Outputs<double> twice(frames);
        host.processDoubleReplacing(nullptr, twice.pointers.data(), frames);
        EXPECT_TRUE(twice.allSilent()) << frames;
        // Moves the host's clock on by this block, so the next block's time info follows on.
        host.advance(frames);
    }
}

// When the host answers the time request with no time info, the plug-in still asks once per block,
// giving two requests, and still writes zeros.
TEST_F(ProcessCalls, ANullTimeInfoStillGivesAudio) {
    host.setTimeInfoNull(true);
    Outputs<float> single(300);
    host.processReplacing(nullptr, single.pointers.data(), 300);
    EXPECT_TRUE(single.allSilent());
    Outputs<double> twice(300);
    host.processDoubleReplacing(nullptr, twice.pointers.data(), 300);
    EXPECT_TRUE(twice.allSilent());
    EXPECT_EQ(host.timeRequests(), 2);
}

// Zero and negative frame counts and a null output array must neither crash nor write. The final
// check works because the 0.5 fill is still in place.
TEST_F(ProcessCalls, EmptyAndOddBlocksAreHarmless) {
    Outputs<float> single(8);
    host.processReplacing(nullptr, single.pointers.data(), 0);
    host.processReplacing(nullptr, single.pointers.data(), -5);
    host.processReplacing(nullptr, nullptr, 8);
    Outputs<double> twice(8);
    host.processDoubleReplacing(nullptr, twice.pointers.data(), 0);
    host.processDoubleReplacing(nullptr, nullptr, 8);
    EXPECT_FALSE(single.allSilent()) << "nothing written for an empty block";
}

// Each list is accepted with 1: three MIDI events, an empty list, and a list holding a sysex event
// followed by a null pointer. Only a null list pointer passed through dispatch gives 0.
TEST_F(ProcessCalls, EventListsAreTakenWhateverTheyHold) {
    EXPECT_EQ(host.sendMidi({{0, 0x90, 36, 100}, {17, 0x80, 36, 0}, {5, 0xB0, 4, 90}}), 1);
    EXPECT_EQ(host.sendMidi({}), 1);
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof sysex;
    EXPECT_EQ(host.processEvents({&sysex, nullptr}), 1);
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, nullptr), 0);
    Outputs<float> single(64);
    host.processReplacing(nullptr, single.pointers.data(), 64);
    // The kick of the first list plays: the kit is in place from the first block.
    EXPECT_FALSE(single.allSilent());
}

// A parameter change, a block, suspend, resume and an editor idle call must cause no host call
// besides version and MIDI requests. Unload then leaves nothing loaded.
TEST_F(ProcessCalls, ASessionUsesNoOtherHostCall) {
    host.setParameter(0, 0.5f);
    Outputs<float> single(128);
    host.processReplacing(nullptr, single.pointers.data(), 128);
    host.suspend();
    host.resume();
    host.dispatch(effEditIdle);
    const std::set<std::int32_t> used = {audioMasterVersion, audioMasterWantMidi};
    for (const auto& call : host.calls())
        EXPECT_TRUE(used.count(call.opcode) == 1) << "unexpected host opcode " << call.opcode;
    host.unload();
    EXPECT_FALSE(host.isLoaded());
}

using ShellConcurrency = PluginFixture;

// Automation and display queries on one thread while the audio thread plays.
TEST_F(ShellConcurrency, ParameterTrafficDuringProcessing) {
    std::atomic<bool> done{false};
    // The audio thread plays 2000 blocks in each precision while this thread keeps setting all 77
    // parameters and reading their display texts until done is set. done is atomic because both
    // threads touch it.
    std::thread audio([this, &done] {
        Outputs<float> single(64);
        Outputs<double> twice(64);
        for (int block = 0; block < 2000; ++block) {
            host.processReplacing(nullptr, single.pointers.data(), 64);
            host.processDoubleReplacing(nullptr, twice.pointers.data(), 64);
        }
        done = true;
    });
    int round = 0;
    while (!done) {
        for (int i = 0; i < 77; ++i) {
            // (i + round) % 10 / 9 walks each parameter through ten values from 0 to 1. For
            // example, index 3 in round 0 gets 3/9.
            host.setParameter(i, static_cast<float>((i + round) % 10) / 9.0f);
            EXPECT_FALSE(host.parameterDisplay(i).empty()) << i;
        }
        ++round;
    }
    audio.join();
    // One time request per block: 2000 blocks in each of two precisions gives 4000, despite the
    // concurrent traffic.
    EXPECT_EQ(host.timeRequests(), 4000);
}
