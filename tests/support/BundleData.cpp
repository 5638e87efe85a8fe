/*
 * Checks that the bundle directory fixed at build time holds the setup file and a samples folder,
 * and words the skip reason for tests when it does not.
 */
#include "support/BundleData.h"

#include <filesystem>
#include <system_error>

namespace bz::test {

namespace {

const char* const kBundle = KDR_BUNDLE_DIR;

} // namespace

bool bundleHasData() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path bundle(kBundle);
    // The error_code overloads make a missing path or failed query yield false instead of
    // throwing.
    return fs::is_regular_file(bundle / "data" / "SetupData.xml", error) &&
           fs::is_directory(bundle / "samples", error);
}

std::string noBundleDataReason() {
    return std::string("no kit data in ") + kBundle +
           " (build the release bundle first, or configure with -DKDR_DATA_FROM=<bundle>)";
}

} // namespace bz::test
