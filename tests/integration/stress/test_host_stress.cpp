// A long, busy host session through the plug-in's binary interface. The
// length is bounded for CI; KDR_STRESS_BLOCKS (blocks, default 20000) and
// KDR_STRESS_SEED make a longer or different soak, e.g.
//   KDR_STRESS_BLOCKS=1000000 build/tests/stress/kdr_tests_stress
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "HostSession.h"
#include "HostWindow.h"
#include "PluginQueries.h"
#include "audio/ParamIndex.h"
#include "host/PluginHost.h"
#include "support/BundleData.h"

namespace {

using namespace bz::test;
namespace p = bz::audio;
using Clock = std::chrono::steady_clock;

std::int64_t environmentNumber(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    return std::strtoll(text, nullptr, 10);
}

// The normalised value that selects integer `k` of a parameter 0..`maximum`.
float choice(int k, int maximum) {
    return (static_cast<float>(k) + 0.5f) / static_cast<float>(maximum + 1);
}

class HostStressConcurrency : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        host.start(44100.0f, HostSession::kMaxBlock);
    }

    // Selects kit `kit` (0..5) in its natural or processed sound.
    void selectKit(int kit, bool processed) {
        host.setParameter(p::kNaturalProcessed, processed ? 1.0f : 0.0f);
        host.setParameter(p::kInstrument, choice(kit, 5));
    }

    // Waits while audio runs until the requested kit has loaded completely.
    KitLoadState waitForKit(const std::string& what) {
        const auto started = Clock::now();
        // The request may take a block to reach the loader.
        while (queryKitLoad(host).complete() && Clock::now() - started < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (;;) {
            KitLoadState state = queryKitLoad(host);
            if (state.complete())
                return state;
            if (Clock::now() - started > std::chrono::minutes(5)) {
                ADD_FAILURE() << what << ": not loaded after 5 minutes (" << state.keysDone
                              << " of " << state.keysTotal << " keys)";
                return state;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    bz::host::PluginHost host;
};

// The GUI thread's share of a long session: what a user and a host do each
// simulated second while audio and automation run.
class GuiScript {
  public:
    GuiScript(bz::host::PluginHost& host, HostSession& session, std::uint64_t seed,
              HostWindow* window)
        : host(host), session(session), random(seed), window(window) {}

    void onSecond(int second) {
        // A kit switch every second, the sound every third.
        if (second % 3 == 0)
            processed = !processed;
        host.setParameter(p::kNaturalProcessed, processed ? 1.0f : 0.0f);
        host.setParameter(p::kInstrument, choice(pick(6), 5));
        ++kitSwitches;

        // Rhythm, variation and fill; the odd accent and audition.
        host.setParameter(p::kRhythm, choice(pick(36), 35));
        host.setParameter(p::kSubRhythm, choice(pick(24), 23));
        if (second % 2 == 0) {
            host.setParameter(p::kSubAttack, choice(pick(24), 23));
            host.setParameter(p::kFill, 1.0f);
        }
        if (second % 5 == 0)
            host.setParameter(p::kAccent, 1.0f);
        host.setParameter(p::instrumentParam(pick(8), p::kOffsetPlay), 1.0f);

        // "Play" off for one second in ten.
        host.setParameter(p::kPlay, second % 10 == 0 ? 0.0f : 1.0f);

        // The host stops processing to change the sample rate.
        if (second % 7 == 0) {
            static constexpr float kRates[] = {48000.0f, 96000.0f, 22050.0f,
                                               88200.0f, 44100.0f, 32000.0f};
            const float rate = kRates[rateChanges % std::size(kRates)];
            session.withAudioPaused([&] {
                host.suspend();
                host.setSampleRate(rate);
                host.setBlockSize(HostSession::kMaxBlock);
                host.resume();
                session.setSampleRate(rate);
            });
            ++rateChanges;
        }

        if (window != nullptr && second % 3 == 1)
            toggleEditor();

        const KitLoadState load = queryKitLoad(host);
        peakMemory = std::max(peakMemory, load.memory);
        if (second % 10 == 0)
            host.clearCalls();
    }

    // Between seconds: the editor's idle calls.
    void idle() {
        if (editorOpen) {
            host.dispatch(effEditIdle);
            window->pump();
        }
    }

    void closeEditor() {
        if (editorOpen)
            toggleEditor();
    }

    int kitSwitches = 0;
    int rateChanges = 0;
    int editorOpens = 0;
    std::int64_t peakMemory = 0;

  private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    void toggleEditor() {
        if (editorOpen) {
            host.dispatch(effEditClose);
            editorOpen = false;
            return;
        }
        ERect* rect = nullptr;
        host.dispatch(effEditGetRect, 0, 0, &rect);
        if (host.dispatch(effEditOpen, 0, 0, window->handle()) != 0) {
            editorOpen = true;
            ++editorOpens;
        }
    }

    bz::host::PluginHost& host;
    HostSession& session;
    std::mt19937_64 random;
    HostWindow* window;
    bool processed = true;
    bool editorOpen = false;
};

TEST_F(HostStressConcurrency, LongSessionStaysFiniteAndBounded) {
    const std::int64_t blocks = environmentNumber("KDR_STRESS_BLOCKS", 20000);
    const auto seed = static_cast<std::uint64_t>(environmentNumber("KDR_STRESS_SEED", 20261212));
    const bool needEditor = environmentNumber("KDR_STRESS_REQUIRE_EDITOR", 0) != 0;

    std::unique_ptr<HostWindow> window;
    const bool hasEditor = (host.effect()->flags & effFlagsHasEditor) != 0;
    if (hasEditor)
        window = HostWindow::open(1000, 700);
    // Under the virtual display the editor must take part, once there is one.
    if (needEditor && hasEditor) {
        ASSERT_TRUE(window) << "the editor was required but no display is reachable";
    }

    HostSession session(host, seed);
    GuiScript gui(host, session, seed + 1, window.get());
    host.setParameter(p::kPlay, 1.0f);
    session.startAutomation(seed + 2);
    session.startAudio(blocks, /*paced=*/true);

    const auto started = Clock::now();
    int acknowledged = 0;
    while (!session.audioFinished()) {
        const int reached = session.secondsReached();
        while (acknowledged < reached) {
            gui.onSecond(++acknowledged);
            session.acknowledgeSecond(acknowledged);
        }
        gui.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    session.joinAudio();
    session.stopAutomation();
    gui.closeEditor();
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();

    // Voices do not pile up: with the rhythm off, the pedal up and no more
    // notes, everything has ended well within half a minute.
    host.setParameter(p::kPlay, 0.0f);
    const double tail = session.ringOut(30.0, 1.0);
    EXPECT_EQ(tail, 0.0) << "still sounding after 29 s without input";

    const AudioStats& stats = session.audioStats();
    EXPECT_EQ(stats.blocks, blocks);
    EXPECT_EQ(stats.nonFiniteSamples, 0) << "first in block " << stats.firstBadBlock;
    EXPECT_GT(session.automationChanges(), 0);
    // At most two kits are held at once (the one going, the one coming), at
    // most at 96 kHz: a generous bound that a leak of streams would break.
    EXPECT_LT(gui.peakMemory, std::int64_t{400'000'000});

    std::printf("[ stress   ] %lld blocks, %.0f s simulated in %.1f s; %lld MIDI events, "
                "%lld parameter changes from the automation thread\n",
                static_cast<long long>(stats.blocks), stats.simulatedSeconds, wall,
                static_cast<long long>(stats.midiEvents),
                static_cast<long long>(session.automationChanges()));
    std::printf("[ stress   ] %d kit switches, %d sample-rate changes, editor %s; "
                "peak sample memory %.1f MB; peak output %.3f\n",
                gui.kitSwitches, gui.rateChanges,
                window ? (std::to_string(gui.editorOpens) + " opens").c_str()
                       : "skipped (no display or no editor)",
                static_cast<double>(gui.peakMemory) / 1e6, stats.peakMagnitude);
    std::printf("[ stress   ] worst block: %.0f us for %d frames = %.2f x its duration; "
                "%lld blocks late; process cost on average %.3f x real time\n",
                stats.worstMicros, stats.worstFrames, stats.worstRatio,
                static_cast<long long>(stats.lateBlocks),
                stats.totalProcessSeconds / stats.simulatedSeconds);
}

TEST_F(HostStressConcurrency, SampleMemoryReturnsToItsLevelWhenKitsSwitchBack) {
    if (!bundleHasData())
        GTEST_SKIP() << noBundleDataReason();
    if (!queryKitLoad(host).answered)
        GTEST_SKIP() << "the plug-in does not answer the kit-loading query";

    HostSession session(host, 7);
    session.startAudio(0, /*paced=*/false, /*fixedBlock=*/256);

    // The first block asks for the default kit.
    const KitLoadState level = waitForKit("the default kit");
    ASSERT_GT(level.memory, 0);

    for (int round = 0; round < 2; ++round) {
        selectKit(3, false);
        EXPECT_GT(waitForKit("kit 3 natural").memory, 0);
        selectKit(5, true);
        EXPECT_GT(waitForKit("kit 5 processed").memory, 0);
        // A request that the next one cancels part-way.
        selectKit(2, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        selectKit(4, false);
        EXPECT_GT(waitForKit("kit 4 natural").memory, 0);

        selectKit(0, true);
        EXPECT_EQ(waitForKit("the default kit again").memory, level.memory) << "round " << round;
    }
    session.stopAudio();
}

} // namespace
