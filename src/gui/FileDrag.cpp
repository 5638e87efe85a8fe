/*
 * Turns a file path into a file URI by percent-encoding it byte by byte.
 */
#include "gui/FileDrag.h"

#include <cstdio>

namespace bz::gui {

std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            // Each other byte becomes three characters, a space giving %20; the buffer holds them
            // and the terminator.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

} // namespace bz::gui
