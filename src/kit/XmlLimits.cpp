#include "kit/XmlLimits.h"

#include <cctype>

namespace bz {

namespace {

// Position just after `terminator` at or after `from`, or the end of the text.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view terminator) {
    std::size_t found = text.find(terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

bool startsAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// Whether an element name starts there: a letter, '_' or any byte above
// the ASCII range, as the parser takes them.
bool startsName(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return false;
    unsigned char c = static_cast<unsigned char>(text[at]);
    return c >= 127 || std::isalpha(c) || c == '_';
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool withinXmlLimits(std::string_view text, const XmlLimits& limits) {
    if (text.size() > limits.maxBytes)
        return false;
    std::size_t depth = 0;
    std::size_t elements = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        at = text.find('<', at);
        if (at == std::string_view::npos)
            break;
        if (startsAt(text, at, "<!--")) {
            at = skipPast(text, at + 4, "-->");
        } else if (startsAt(text, at, "<![CDATA[")) {
            at = skipPast(text, at + 9, "]]>");
        } else if (startsAt(text, at, "<!") || startsAt(text, at, "<?")) {
            at = skipPast(text, at + 2, ">");
        } else if (startsAt(text, at, "</")) {
            if (depth > 0)
                --depth;
            at = skipPast(text, at + 2, ">");
        } else if (!startsName(text, at + 1)) {
            at = skipPast(text, at + 1, ">"); // unknown markup, skipped like a declaration
        } else {
            if (++elements > limits.maxElements)
                return false;
            // Find the tag's end outside quoted attribute values (a quote
            // opens one only right after '='); a stray '<' ends the tag too,
            // so that nothing hides inside a broken tag.
            char quote = 0;
            bool afterEquals = false;
            std::size_t end = at + 1;
            for (; end < text.size(); ++end) {
                char c = text[end];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (afterEquals && (c == '"' || c == '\'')) {
                    quote = c;
                } else if (c == '=') {
                    if (++elements > limits.maxElements)
                        return false; // an attribute costs about as much as an element
                    afterEquals = true;
                    continue;
                } else if (c == '>' || c == '<') {
                    break;
                }
                if (!isSpace(c))
                    afterEquals = false;
            }
            bool empty = end < text.size() && text[end] == '>' && text[end - 1] == '/';
            if (!empty && ++depth > limits.maxDepth)
                return false;
            at = end < text.size() && text[end] == '<' ? end : end + 1;
        }
    }
    return true;
}

} // namespace bz
