#pragma once
// Dragging a file out of the editor into another program (the host's
// timeline, a file manager).
#include <string>

namespace bz::gui {

// How a file drag ended: as the receiver reported it.
enum class DragResult {
    kNone = 0,   // cancelled, refused, or no receiver
    kCopied = 1, // the receiver took a copy
    kMoved = 2,  // the receiver moved the file
};

// "file://" URI of an absolute path, with the bytes outside the unreserved
// set and '/' written as %XX. Any thread.
std::string fileUri(const std::string& path);

} // namespace bz::gui
