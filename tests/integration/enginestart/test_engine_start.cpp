// Starting the engine from a data folder: a broken one makes the construction
// fail (and with it the plug-in), with an "Error" notice that names the file.
// The data folder is read once per process, so each case runs in a child
// process of its own.
#include "support/TestDataFolder.h"

#include "engine/PluginProcess.h"
#include "host/PluginHost.h"
#include "kit/RhythmCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bz::test {
namespace {

class EngineStart : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Starts the plug-in, and then the engine directly, with the folder's
// configuration. Returns 4 when the plug-in file gives an effect; else 3
// (after printing the exception's text) when the engine's construction
// throws, 0 when it succeeds.
int startEngine(const TestDataFolder& folder) {
    folder.useConfig();
    {
        bz::host::PluginHost host;
        if (host.load(KDR_PLUGIN_PATH))
            return 4;
    }
    try {
        PluginProcess engine;
        std::fprintf(stderr, "started with %zu rhythms\n", engine.getRhythms().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thrown: %s\n", e.what());
        return 3;
    } catch (...) {
        std::fprintf(stderr, "thrown: a rhythm file code\n");
        return 3;
    }
    return 0;
}

// Runs `write` on a fresh data folder, starts the engine on it, removes the
// folder and ends the (child) process with startEngine's result.
template <typename Write> [[noreturn]] void startOnFolderAndExit(Write write) {
    int code = 0;
    {
        TestDataFolder folder;
        write(folder);
        code = startEngine(folder);
    }
    std::fflush(stderr);
    std::_Exit(code);
}

TEST_F(EngineStart, UnreadableKitLibraryShowsErrorAndFails) {
    EXPECT_EXIT(startOnFolderAndExit([](TestDataFolder& folder) {
                    folder.addKit(standardTestKit("Kit"));
                    folder.addRhythm(standardTestRhythm());
                    folder.write();
                    std::ofstream(folder.folder() + "/data/SetupData.xml") << "<SetupData><Drum>";
                }),
                ::testing::ExitedWithCode(3),
                "Error: The kit description \"[^\"]*/data/SetupData.xml\" cannot be read\\.\n"
                "bz::SetupDataParseXml::parse: LoadFile\n"
                "Re-install Brenzo Darvela Drum(.|\n)*thrown: "
                "bz::SetupDataParseXml::parse: LoadFile");
}

TEST_F(EngineStart, NoRhythmShowsErrorAndFails) {
    EXPECT_EXIT(
        startOnFolderAndExit([](TestDataFolder& folder) {
            folder.addKit(standardTestKit("Kit"));
            folder.write();
        }),
        ::testing::ExitedWithCode(3),
        "Error: No rhythm file can be read in \"[^\"]*/data\"(.|\n)*thrown: No rhythm file");
}

TEST_F(EngineStart, AGoodFolderStarts) {
    EXPECT_EXIT(startOnFolderAndExit([](TestDataFolder& folder) {
                    folder.addKit(standardTestKit(kitName(6)));
                    folder.addRhythm(standardTestRhythm());
                    folder.write();
                }),
                ::testing::ExitedWithCode(4), "");
}

} // namespace
} // namespace bz::test
