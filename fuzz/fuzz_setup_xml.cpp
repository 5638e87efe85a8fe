// Feeds arbitrary bytes to the setup file reader as a file: it may refuse
// them with its errors but must not crash, hang or touch memory it does not own.
#include "kit/SetupData.h"
#include "kit/SetupDataParseXml.h"

#include "MemoryFile.h"

#include <boost/lexical_cast.hpp>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kdrfuzz::MemoryFile input;
    input.set(data, size);
    const std::string path = input.path();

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
