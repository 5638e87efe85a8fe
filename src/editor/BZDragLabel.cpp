#include "editor/BZDragLabel.h"

#include "editor/EditorCatalogue.h"
#include "gui/Frame.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>

using namespace bz::gui;

namespace {
constexpr int kPatterns = 24;
}

BZDragLabel::BZDragLabel(const Rect& rect, const BitmapPtr& picture, int isFill)
    : TextLabel(rect, std::string(), picture), isFill(isFill), dataFolder(editorDataFolder) {}

std::string BZDragLabel::patternPath(const std::string& folder, const std::string& fileNumber,
                                     int pattern, bool isFill) {
    int number = std::clamp(pattern, 0, kPatterns - 1) + (isFill ? 25 : 1);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return bz::platform::joinPath(folder, "data/" + fileNumber + digits + ".mid");
}

std::string BZDragLabel::patternPath() const {
    return patternPath(dataFolder ? dataFolder() : std::string(), editorRhythm(rhythm).fileNumber,
                       pattern, isFill != 0);
}

MouseResult BZDragLabel::onMouseDown(Point, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    dragging = true;
    return MouseResult::kHandled;
}

MouseResult BZDragLabel::onMouseMoved(Point, Buttons buttons) {
    if (!dragging)
        return MouseResult::kNotHandled;
    if (Frame* owner = frame())
        result = owner->dragFile(patternPath(), buttons);
    dragging = false;
    return MouseResult::kHandled;
}

MouseResult BZDragLabel::onMouseUp(Point, Buttons) {
    dragging = false;
    return MouseResult::kHandled;
}
