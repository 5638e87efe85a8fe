// The test data folder reads back as the kit library and the rhythm loader
// see it.
#include "support/TestDataFolder.h"

#include "data/AudioStream.h"
#include "data/StereoReadBuffer.h"
#include "kit/RhythmCatalogue.h"
#include "kit/RhythmLoader.h"
#include "kit/SetupData.h"
#include "kit/SetupDataParseXml.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bz::test {
namespace {

// Builds a signed 24-bit little-endian sample: the top byte is cast to int8_t so its sign carries,
// weighted by 65536, then the middle byte by 256 plus the low byte; bytes {0x00, 0x00, 0xFF} give
// -65536.
std::int32_t readInt24(const unsigned char* p) {
    return static_cast<std::int8_t>(p[2]) * 65536 + p[1] * 256 + p[0];
}

TEST(TestDataFolder, WritesAKitLibraryAndRhythmsThatReadBack) {
    std::string root;
    {
        // The folder lives only in this block, so its destructor has run before the existence
        // check at the end.
        TestDataFolder folder;
        // The path is copied out so it can still be checked after the folder is gone.
        root = folder.folder();
        TestKit kit = standardTestKit("Test Kit");
        kit.aliases.push_back("Other Name");
        folder.addKit(kit);
        folder.addRhythm(standardTestRhythm());
        folder.write();

        SetupData setup;
        SetupDataParseXml(root + "/data/SetupData.xml", setup).parse();
        EXPECT_TRUE(setup.getKitData()->hasKit("Test Kit"));
        EXPECT_TRUE(setup.getKitData()->hasKit("Other Name"));

        std::vector<std::uint32_t> types;
        // Looked up by the alias, which must resolve to the same kit as "Test Kit".
        setup.getType("Other Name", 46, types);
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), 4u);

        ChannelList channels;
        int start = 0;
        int end = 0;
        // Velocity 30 falls in the soft layer, whose range the test expects to be 1 to 63.
        setup.getChannels("Test Kit", 36, 30, channels, start, end);
        ASSERT_EQ(channels.size(), 2u);
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 63);
        EXPECT_EQ(channels[0]->name, "Direct");
        EXPECT_EQ(channels[1]->name, "Reverb");

        StereoReadBuffer buffer;
        AudioStreamWav stream(root + "/samples/" + channels[0]->fileName, 44100.0, buffer);
        stream.load();
        ASSERT_EQ(stream.getFrames(), 132300u);
        const unsigned char* data = stream.getData();
        EXPECT_EQ(readInt24(data), kDirectLeft / 2); // soft layer: half level
        // The right channel's first sample sits 3 × 132300 bytes in, after every 3-byte left
        // frame, so the buffer holds all left samples and then all right samples.
        EXPECT_EQ(readInt24(data + 3 * 132300), kDirectRight / 2);

        std::vector<Rhythm> rhythms;
        loadRhythms(rhythms, root);
        ASSERT_EQ(rhythms.size(), 36u); // one per catalogue entry; only the first has a file
        ASSERT_EQ(rhythms[0].variations.patterns.size(), 1u);
        ASSERT_EQ(rhythms[0].fills.patterns.size(), 1u);
        EXPECT_EQ(rhythms[0].variations.patterns[0].events.size(), 4u);
        EXPECT_DOUBLE_EQ(rhythms[0].variations.patterns[0].length, 4.0);
        EXPECT_EQ(rhythms[0].fills.patterns[0].events[2].note, 38);
    }
    EXPECT_FALSE(std::filesystem::exists(root)) << "the folder is removed";
}

} // namespace
} // namespace bz::test
