// Feeds arbitrary bytes to the configuration file parser.
#include "data/Config.h"

#include <boost/program_options/errors.hpp>

#include <cstdint>
#include <sstream>
#include <string>

// Only boost program_options errors count as a refusal; any other exception escapes to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parser reads exactly `size` bytes; no terminator is needed.
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const std::string folder = bz::parseDataFolder(text);
        bz::resolveDataFolder(folder, "/etc/kdr");
    } catch (const boost::program_options::error&) {
    }
    return 0;
}
