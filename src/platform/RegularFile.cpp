/*
 * Checks a path's type with std::filesystem before opening it, giving each refusal as a short
 * phrase for the caller's message.
 */
#include "platform/RegularFile.h"

#include <filesystem>

namespace bz::platform {

std::string regularFileProblem(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw; status follows symbolic links, so a link to a
    // regular file passes.
    const auto status = std::filesystem::status(path, error);
    // Tested before error, so a missing path gets its own reason whether or not error is set too.
    if (status.type() == std::filesystem::file_type::not_found)
        return "it does not exist";
    if (error)
        return "it cannot be examined (" + error.message() + ")";
    if (status.type() == std::filesystem::file_type::directory)
        return "it is a folder, not a file";
    if (status.type() != std::filesystem::file_type::regular)
        return "it is not a regular file";
    return {};
}

std::FILE* openRegularFile(const std::string& path, std::string* problem) {
    std::string why = regularFileProblem(path);
    std::FILE* file = nullptr;
    if (why.empty()) {
        // "rb" reads raw bytes with no newline translation.
        file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            why = "it cannot be opened for reading";
    }
    // On success problem is set to "", so a reused string holds no earlier reason.
    if (problem != nullptr)
        *problem = why;
    return file;
}

} // namespace bz::platform
