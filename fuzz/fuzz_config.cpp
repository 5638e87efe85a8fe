// Feeds arbitrary bytes to the configuration file parser.
#include "data/Config.h"

#include <boost/program_options/errors.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/kdr_fuzz_config_" + std::to_string(::getpid()) + ".ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::ifstream file(path);
    try {
        bz::parseDataFolder(file);
    } catch (const boost::program_options::error&) {
    }
    return 0;
}
