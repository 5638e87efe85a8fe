#pragma once
// Text for a setup file being written: element content escaped, and one
// element with its text.
#include <string>

namespace bz {

inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// <name>text</name>, the text escaped.
inline std::string xmlElement(const std::string& name, const std::string& text) {
    return "<" + name + ">" + xmlEscaped(text) + "</" + name + ">";
}

} // namespace bz
