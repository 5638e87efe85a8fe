/*
 * Makes a new folder below the system temporary folder, named by the prefix plus two random
 * numbers, retrying until creation succeeds, and removes it with its content on destruction unless
 * kept.
 */
#include "support/TempFolder.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace kdrtest {

TempFolder::TempFolder(const std::string& prefix) {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        const fs::path candidate =
            base / (prefix + std::to_string(random()) + "-" + std::to_string(random()));
        // create_directory returns false when the name already exists, so the loop only ends on a
        // folder it created itself.
        if (fs::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
}

TempFolder::~TempFolder() {
    if (keep_)
        return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace kdrtest
