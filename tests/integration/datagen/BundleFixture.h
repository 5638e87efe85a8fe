#pragma once
// The generated data folder as tests see it: its setup file read once per
// suite, the catalogue's kit names, and the sample files behind a kit.
#include "kit/SetupData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bundletest {

namespace fs = std::filesystem;

inline const fs::path kBundle = KDR_BUNDLE_DIR;

// The 12 kit names of the catalogue, in index order.
const std::vector<std::string>& kitNames();

// The fields of a mono 24-bit WAV header that the sample reader relies on.
struct WavHeader {
    bool ok = false;
    std::uint16_t format = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0, dataSize = 0;
};

WavHeader readHeader(const fs::path& path);

// The sample file names behind every key of the map `kit`, once each.
std::set<std::string> kitFiles(const bz::SetupData& setup, const std::string& kit);

// Bytes the sample pairs of `files` take once loaded at their own rate:
// 3 per sample, both channels.
std::uintmax_t loadedBytes(const std::set<std::string>& files);

// Reads data/SetupData.xml of the bundle once per suite. A test skips when
// the build does not generate the data folder, and fails when it should
// have but did not.
class Bundle : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static const bz::Map& map(const std::string& name);

    static bz::SetupData* setupData;
};

} // namespace bundletest
