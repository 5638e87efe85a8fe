/*
 * Tests how the data folder is read from an ini-style config file. parseDataFolder picks the
 * top-level DataFolder key from a stream, and resolveDataFolder turns the value into a path using
 * the config folder or HOME. configFilePath locates the file, and readDataFolder combines these
 * steps and caches the result for the process. The cache tests run inside EXPECT_EXIT child
 * processes so each starts with an empty cache, and they report through the exit code.
 */
#include "data/Config.h"

#include "platform/Paths.h"

#include <boost/program_options/errors.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Feeds the text through an istringstream, so the cases need no files.
std::string parse(const std::string& text) {
    std::istringstream in(text);
    return bz::parseDataFolder(in);
}

TEST(Config, ParsesTheDataFolderKey) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // A key after a section header belongs to that section and is ignored. Spaces around the value
    // and one matched pair of quotes are stripped, a lone quote is kept, and a leading UTF-8
    // byte-order mark is skipped.
    const Case cases[] = {
        {"comment, empty line, spaces around '='",
         "# data folder\n\nDataFolder = /opt/Sounds/Drum \n", "/opt/Sounds/Drum"},
        {"last value counts", "DataFolder=/a\nDataFolder=/b\n", "/b"},
        {"other names ignored", "Skin=Dark\nDataFolder=/d\nVolume=3\n", "/d"},
        {"key inside a section", "[paths]\nDataFolder=/d\n", ""},
        {"key before a section", "DataFolder=/d\n[paths]\nDataFolder=/e\n", "/d"},
        {"no key", "Other=1\n", ""},
        {"empty file", "", ""},
        {"dots and spaces kept inside", "DataFolder=/x.y/My Drums\n", "/x.y/My Drums"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "DataFolder=/bom\n",
         "/bom"},
        {"double quotes", "DataFolder = \"/My Drums\"\n", "/My Drums"},
        {"single quotes", "DataFolder='/d'\n", "/d"},
        {"one quote kept", "DataFolder=\"/d\n", "\"/d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.expected) << c.name;
}

TEST(Config, LineWithoutEqualsIsASyntaxError) {
    // A non-comment line without '=' throws boost's program_options error, even after a valid key.
    EXPECT_THROW(parse("DataFolder\n"), boost::program_options::error);
    EXPECT_THROW(parse("# ok\nDataFolder=/d\njunk line\n"), boost::program_options::error);
}

TEST(Config, DataFolderValueIsResolved) {
    const char* oldHome = std::getenv("HOME");
    // HOME is copied before setenv because the pointer returned by getenv may not survive the
    // change; it is restored, or removed, at the end.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", "/home/drummer", 1);
    struct Case {
        std::string value, configFolder, expected;
    };
    // A trailing slash is dropped except on "/". "~" alone or followed by "/" expands to HOME,
    // while "~other" is just a relative name. Relative values are joined to the config folder
    // without normalising "./", and an empty value stays empty.
    const Case cases[] = {
        {"/opt/kdr", "/etc/k", "/opt/kdr"},
        {"/opt/kdr/", "/etc/k", "/opt/kdr"},
        {"~", "/etc/k", "/home/drummer"},
        {"~/Drums", "/etc/k", "/home/drummer/Drums"},
        {"~other/Drums", "/etc/k", "/etc/k/~other/Drums"},
        {"Drums", "/etc/k", "/etc/k/Drums"},
        {"./Drums/", "/etc/k", "/etc/k/./Drums"},
        {"", "/etc/k", ""},
        {"/", "/etc/k", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bz::resolveDataFolder(c.value, c.configFolder), c.expected) << c.value;
    if (oldHome != nullptr)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(Config, PathComesFromTheEnvironmentFirst) {
    ::setenv("KDR_CONFIG", "/tmp/some/kdr.ini", 1);
    EXPECT_EQ(bz::configFilePath(), "/tmp/some/kdr.ini");
    ::unsetenv("KDR_CONFIG");
    EXPECT_EQ(bz::configFilePath(), bz::platform::machineConfigFile());
}

// The cache lives for the process, so these run in a fresh process each.
class ConfigCache : public ::testing::Test {
  protected:
    // The threadsafe style starts each child by executing the test binary again instead of
    // forking, so the child does not inherit a cache filled by earlier tests in this process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

std::filesystem::path tempConfig(const char* name) {
    // The process id keeps the name apart from other runs of the test binary.
    return std::filesystem::temp_directory_path() /
           (std::string("kdr_config_") + name + "_" + std::to_string(::getpid()) + ".ini");
}

TEST_F(ConfigCache, MissingFileGivesThePluginFolder) {
    // The child exits 0 only if, with no file present, the data folder equals the module's own
    // folder and is not empty.
    EXPECT_EXIT(
        {
            ::setenv("KDR_CONFIG", "/nonexistent/kdr.ini", 1);
            const bool ok = bz::readDataFolder() == bz::platform::moduleFolder() &&
                            !bz::readDataFolder().empty();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ConfigCache, ErrorCachesNothingAndAValueOutlivesTheFile) {
    // Each failed check adds one to failures, and the total becomes the exit code. A syntax error
    // throws and caches nothing, so the file is read again. A file without the key gives empty
    // text and is also read again. Once /srv/drum has been read, it is kept even after the file is
    // removed.
    EXPECT_EXIT(
        {
            const auto path = tempConfig("cache");
            ::setenv("KDR_CONFIG", path.c_str(), 1);
            int failures = 0;
            std::ofstream(path) << "DataFolder\n";
            try {
                // The malformed line must make this throw; reaching the increment counts as a
                // failure.
                bz::readDataFolder();
                ++failures;
            } catch (const std::runtime_error& e) {
                // The message names the file.
                failures += std::string(e.what()).find(path.string()) == std::string::npos;
            }
            std::ofstream(path) << "NoFolder=1\n";
            failures += bz::readDataFolder() != "";
            std::ofstream(path) << "DataFolder = /srv/drum\n";
            failures += bz::readDataFolder() != "/srv/drum";
            std::filesystem::remove(path);
            failures += bz::readDataFolder() != "/srv/drum";
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
