// Feeds arbitrary bytes to the setup file reader as a file: it may refuse
// them with its errors but must not crash, hang or touch memory it does not own.
#include "kit/SetupData.h"
#include "kit/SetupDataParseXml.h"

#include <boost/lexical_cast.hpp>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

std::string scratchPath()
{
    return "/tmp/kdr-fuzz-setup-" + std::to_string(getpid()) + ".xml";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = scratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    bz::SetupData setup;
    try {
        bz::SetupDataParseXml(path, setup).parse();
        // Whatever was read must answer the lookups of every key.
        for (const auto& map : setup.getMapData()->getMaps()) {
            for (int key = 0; key < bz::Map::kKeyCount; ++key) {
                bz::ChannelList channels;
                int velStart = 0, velEnd = 0;
                std::vector<std::uint32_t> types;
                setup.getChannels(map.first, key, channels);
                setup.getChannels(map.first, key, 100, channels, velStart, velEnd);
                setup.getType(map.first, key, types);
            }
        }
    } catch (const std::logic_error&) {
    } catch (const boost::bad_lexical_cast&) {
    }
    return 0;
}
