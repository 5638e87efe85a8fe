/*
 * Gives the data-folder tests shared views of the bundle: the catalogue's kit names built once,
 * format fields read from a fixed 44-byte WAV header, the sample files a kit's key map reaches and
 * the bytes they take, and a fixture whose static setupData is parsed once per suite. SetUp skips
 * or fails every test when that parse never ran, so test bodies may dereference setupData.
 */
#include "BundleFixture.h"

#include "kit/RhythmCatalogue.h"
#include "kit/SetupDataParseXml.h"

#include <fstream>

namespace bundletest {

const std::vector<std::string>& kitNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int k = 0; k < bz::kKitNameCount; ++k)
            list.push_back(bz::kitName(k));
        return list;
    }();
    return names;
}

WavHeader readHeader(const fs::path& path) {
    WavHeader h;
    std::ifstream in(path, std::ios::binary);
    unsigned char b[44];
    if (!in.read(reinterpret_cast<char*>(b), 44))
        return h;
    // Little-endian reads: bytes 0x44, 0xAC at `at` give 0xAC44 = 44100.
    auto u16 = [&](int at) { return std::uint16_t(b[at] | b[at + 1] << 8); };
    auto u32 = [&](int at) { return std::uint32_t(u16(at) | std::uint32_t(u16(at + 2)) << 16); };
    // Only the canonical layout passes, with fmt at byte 12 and data at byte 36, so any other
    // chunk in between reads as not ok; the fields below are filled either way.
    h.ok = std::string(reinterpret_cast<char*>(b), 4) == "RIFF" &&
           std::string(reinterpret_cast<char*>(b + 8), 8) == "WAVEfmt " &&
           std::string(reinterpret_cast<char*>(b + 36), 4) == "data";
    h.format = u16(20);
    h.rate = u32(24);
    h.blockAlign = u16(32);
    h.bits = u16(34);
    h.dataSize = u32(40);
    return h;
}

std::set<std::string> kitFiles(const bz::SetupData& setup, const std::string& kit) {
    std::set<std::string> files;
    const auto& keys = setup.getMapData()->getMaps().at(kit)->keys;
    for (std::size_t note = 0; note < keys.size(); ++note) {
        if (!keys[note])
            continue;
        bz::ChannelList channels;
        setup.getChannels(kit, int(note), channels);
        for (const auto& channel : channels)
            files.insert(channel->fileName);
    }
    return files;
}

std::uintmax_t loadedBytes(const std::set<std::string>& files) {
    std::uintmax_t bytes = 0;
    for (const std::string& f : files)
        bytes += 2 * std::uintmax_t(readHeader(kBundle / "samples" / (f + "-L")).dataSize);
    return bytes;
}

bz::SetupData* Bundle::setupData = nullptr;

void Bundle::SetUpTestSuite() {
    fs::path setup = kBundle / "data" / "SetupData.xml";
    if (!fs::exists(setup))
        return;
    setupData = new bz::SetupData;
    bz::SetupDataParseXml(setup.string(), *setupData).parse();
}

void Bundle::TearDownTestSuite() {
    delete setupData;
    setupData = nullptr;
}

void Bundle::SetUp() {
    if (!setupData) {
        // FAIL returns from SetUp, so a build that should have made the folder fails instead of
        // reaching the skip.
        if (KDR_DATA_BUILT)
            FAIL() << "no generated data folder in " << kBundle;
        GTEST_SKIP() << "the data folder is not generated in this build (KDR_BUILD_DATA=OFF)";
    }
}

const bz::Map& Bundle::map(const std::string& name) {
    return *setupData->getMapData()->getMaps().at(name);
}

} // namespace bundletest
