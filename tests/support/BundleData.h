#pragma once
// Whether the plug-in bundle that the tests load has its kit data. Release
// builds generate it; sanitizer builds link it from the release bundle and
// may have none. Tests that need it skip with the reason:
//
//     if (!bz::test::bundleHasData()) GTEST_SKIP() << bz::test::noBundleDataReason();
#include <string>

namespace bz::test {

// True when KDR_BUNDLE_DIR holds data/SetupData.xml and a samples folder.
bool bundleHasData();

// Why tests that need the kit data skip.
std::string noBundleDataReason();

} // namespace bz::test
