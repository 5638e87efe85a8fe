// Every kit of the generated data folder loaded through the kit library, one
// after the other, with a thread acknowledging the key hand-shakes as the
// audio thread does: no load error, the memory the sample files promise,
// map "active" equal to the kit's map, and nothing left over on the way.
#include "BundleFixture.h"

#include "kit/SetupDataLocal.h"
#include "support/KitLoading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace bundletest;
using bz::SetupDataLocal;

class BundleKitsConcurrency : public Bundle {
  protected:
    void SetUp() override {
        Bundle::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setup = std::make_unique<SetupDataLocal>((kBundle / "data" / "SetupData.xml").string(),
                                                 kBundle.string());
        audio = std::make_unique<kdrtest::AudioSide>(*setup);
    }

    // Loads `kit` on this thread while the audio side acknowledges every key;
    // returns the seconds it took.
    double load(const std::string& kit) {
        const auto started = std::chrono::steady_clock::now();
        audio->start();
        try {
            setup->loadKit(kit);
        } catch (...) {
            audio->stop();
            throw;
        }
        audio->stop();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // The state a complete load of `kit` leaves.
    void expectLoaded(const std::string& kit) {
        EXPECT_EQ(setup->getLoadState(), SetupDataLocal::LoadState::Complete);
        EXPECT_EQ(setup->getKeysDone(), bz::Map::kKeyCount);
        EXPECT_EQ(audio->record().keyInProgress, -1);
        kdrtest::expectActiveIs(*setup, kit);
        kdrtest::expectConsistent(*setup);
    }

    std::unique_ptr<SetupDataLocal> setup;
    std::unique_ptr<kdrtest::AudioSide> audio; // let go of before `setup`
};

TEST_F(BundleKitsConcurrency, EveryKitLoadsAtItsOwnRateAndSwitchingBackRestoresTheMemory) {
    std::uint32_t firstTotal = 0;
    for (const std::string& kit : kitNames()) {
        SCOPED_TRACE(kit);
        double seconds = 0;
        ASSERT_NO_THROW(seconds = load(kit));
        expectLoaded(kit);
        const std::uint32_t total = setup->getMemoryTotal();
        EXPECT_EQ(total, loadedBytes(kitFiles(*setupData, kit)));
        EXPECT_LT(double(total), 80e6);
        std::printf("  %-42s %6.1f MB  loaded in %.2f s\n", kit.c_str(), total / 1e6, seconds);
        if (firstTotal == 0)
            firstTotal = total;
    }
    const std::string& first = kitNames().front();
    ASSERT_NO_THROW(load(first));
    expectLoaded(first);
    EXPECT_EQ(setup->getMemoryTotal(), firstTotal);
}

TEST_F(BundleKitsConcurrency, AKitLoadsConvertedToAnotherRate) {
    const std::string& kit = kitNames().front();
    const double rate = 48000.0;
    setup->setSampleRate(rate);
    double seconds = 0;
    ASSERT_NO_THROW(seconds = load(kit));
    expectLoaded(kit);

    // Every stream at the new rate, its length scaled by the rate ratio (the
    // memory total follows the streams: see expectLoaded).
    for (const std::string& file : kitFiles(*setupData, kit)) {
        const auto& stream = setup->getKitData()->getChannels().at(file)->stream;
        ASSERT_TRUE(stream) << file;
        const double frames = readHeader(kBundle / "samples" / (file + "-L")).dataSize / 3.0;
        const double scaled = std::round(frames * rate / 44100.0);
        EXPECT_EQ(stream->getSampleRate(), rate) << file;
        if (std::abs(double(stream->getFrames()) - scaled) > 1.0) {
            ADD_FAILURE() << file << ": " << stream->getFrames() << " frames, expected about "
                          << scaled;
            break;
        }
    }
    std::printf("  %-42s %6.1f MB at 48 kHz, loaded in %.2f s\n", kit.c_str(),
                setup->getMemoryTotal() / 1e6, seconds);
}

} // namespace
