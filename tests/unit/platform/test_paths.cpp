/*
 * Checks the path helpers: joining turns backslashes into slashes and never doubles the separator,
 * an empty folder returns the relative part alone, parent and file name split on either separator
 * kind, and the running binary's folder is an absolute POSIX path.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

using namespace bz::platform;

TEST(Paths, JoinTurnsSeparatorsAndAvoidsDoubles) {
    struct Case {
        std::string folder, relative, expected;
    };
    const Case cases[] = {
        {"/opt/kdr", "data/SetupData.xml", "/opt/kdr/data/SetupData.xml"},
        {"/opt/kdr/", "/data/100.mid", "/opt/kdr/data/100.mid"},
        {"/opt/kdr", "\\samples\\kick-L.wav", "/opt/kdr/samples/kick-L.wav"},
        {"", "data", "data"},
    };
    // Each failure prints both inputs, so the failing case can be found among the table rows.
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.relative), c.expected) << c.folder << " + " << c.relative;
}

TEST(Paths, ParentAndFileName) {
    EXPECT_EQ(parentFolder("/a/b.c/d.so"), "/a/b.c");
    EXPECT_EQ(parentFolder("C:\\x\\y.dll"), "C:\\x");
    // A name with no separator has an empty parent, not "." or the name itself.
    EXPECT_EQ(parentFolder("plain"), "");
    EXPECT_EQ(fileName("/a.b/c/kick-L.wav"), "kick-L.wav");
    EXPECT_EQ(fileName("c:\\s\\snare"), "snare");
}

TEST(Paths, ModuleFolderIsTheFolderOfThisBinary) {
    std::string folder = moduleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
}
