// The generated kits measured as a producer would judge them: kick and
// snare decay, the snare's wires, bright noise-like hats, the darbuka's
// crack, mono compatibility, and a processed kit that is denser than its
// natural twin. The figures and targets are those of kdr-kitcheck.
#include "BundleFixture.h"
#include "ContentCheck.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace bundletest;

TEST_F(Bundle, EveryKitMeetsTheContentTargets) {
    const bz::datagen::ContentReport report = bz::datagen::checkContent(kBundle.string());
    // Every kit is measured, with the instruments the targets name.
    std::set<std::string> kits, parts;
    for (const auto& hit : report.hits) {
        kits.insert(hit.kit);
        parts.insert(hit.part);
    }
    EXPECT_EQ(kits.size(), kitNames().size());
    EXPECT_EQ(report.kits.size(), kitNames().size());
    for (const char* part : {"Kick", "Snare", "HatClosed", "HatOpen", "DarbukaTek", "DarbukaKa"})
        EXPECT_TRUE(parts.count(part)) << part;
    for (const std::string& miss : report.misses)
        ADD_FAILURE() << miss;
    if (!report.misses.empty())
        std::printf("%s", bz::datagen::formatReport(report).c_str());
}

} // namespace
