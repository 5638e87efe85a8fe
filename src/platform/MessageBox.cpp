#include "platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bz::platform {

bool dialogsEnabled() {
    const char* off = std::getenv("KDR_NO_DIALOGS");
    if (off != nullptr && std::strcmp(off, "1") == 0)
        return false;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void showMessageBox(const std::string& caption, const std::string& text) {
    // TODO(loader): a real modal window when a display is there.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace bz::platform
