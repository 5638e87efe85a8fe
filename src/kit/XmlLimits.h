#pragma once
// A cheap pass over raw XML bytes that bounds what the XML parser would
// build from them, so that a hostile file is refused before it can exhaust
// the stack (the parser recurses once per nesting level) or the memory.
#include <cstddef>
#include <string_view>

namespace bz {

struct XmlLimits {
    std::size_t maxBytes;
    std::size_t maxDepth;
    std::size_t maxElements; // elements and attributes together
};

// Whether the text stays within the limits. The counts and depth
// are upper bounds of what the parser can see: comments, CDATA and markup
// declarations are skipped as the parser skips them, and every other '<'
// counts. Any thread.
bool withinXmlLimits(std::string_view text, const XmlLimits& limits);

} // namespace bz
