/*
 * Implements the drag label. The offered path is rebuilt from the current rhythm, pattern and data
 * folder each time it is needed. Drawing dims the label when that file is missing, and a drag
 * starts only when it exists. A left-button press arms the drag; the first move hands the path to
 * the owning frame's dragFile and disarms it.
 */
#include "editor/BZDragLabel.h"

#include "editor/EditorCatalogue.h"
#include "gui/Frame.h"
#include "platform/Paths.h"

#include "gui/DrawContext.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace bz::gui;

namespace {
constexpr int kPatterns = 24;
}

BZDragLabel::BZDragLabel(const Rect& rect, const BitmapPtr& picture, int isFill)
    : TextLabel(rect, std::string(), picture), isFill(isFill) {}

std::string BZDragLabel::patternPath(const std::string& folder, const std::string& fileNumber,
                                     int pattern, bool isFill) {
    // The pattern is clamped to 0..23, then numbered from 1 for variations and from 25 for fills:
    // pattern 3 gives 04, or 28 as a fill. Pattern 30 is treated as 23.
    int number = std::clamp(pattern, 0, kPatterns - 1) + (isFill ? 25 : 1);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return bz::platform::joinPath(folder, "data/" + fileNumber + digits + ".mid");
}

std::string BZDragLabel::patternPath() const {
    // An unset dataFolder gives an empty folder to join.
    return patternPath(dataFolder ? dataFolder() : std::string(), editorRhythm(rhythm).fileNumber,
                       pattern, isFill != 0);
}

bool BZDragLabel::fileAvailable() const {
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(patternPath(), error);
}

void BZDragLabel::draw(DrawContext& context) {
    TextLabel::draw(context);
    if (!fileAvailable())
        context.fillRect(rect(), Color{0, 0, 0, 150});
}

MouseResult BZDragLabel::onMouseDown(Point, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    // Only arms the drag; nothing is offered until the mouse moves.
    dragging = true;
    return MouseResult::kHandled;
}

MouseResult BZDragLabel::onMouseMoved(Point, Buttons buttons) {
    if (!dragging)
        return MouseResult::kNotHandled;
    Frame* owner = frame();
    // A missing file starts no drag, but the press still ends its dragging state below.
    if (owner && fileAvailable())
        result = owner->dragFile(patternPath(), buttons);
    dragging = false;
    return MouseResult::kHandled;
}

MouseResult BZDragLabel::onMouseUp(Point, Buttons) {
    dragging = false;
    return MouseResult::kHandled;
}
