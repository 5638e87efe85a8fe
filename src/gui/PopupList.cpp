/*
 * The list's rectangle is computed once from the menu's place and entry count; rows are
 * fixed-height strips inset 2 pixels inside it. Moves only change the highlight, while a press
 * closes the list through its menu before choosing. The destructor tells the menu, so the menu's
 * pointer never outlives the list.
 */
#include "gui/PopupList.h"

#include "gui/DrawContext.h"
#include "gui/OptionMenu.h"

#include <algorithm>

namespace bz::gui {

namespace {

Rect placeList(const OptionMenu& menu, const Rect& bounds) {
    int rows = static_cast<int>(menu.entries().size());
    // At least 70 wide; height is rows times kRowHeight plus 2 pixels of border above and below.
    int width = std::max(menu.rect().width(), 70);
    int height = rows * PopupList::kRowHeight + 4;
    // Keeps the list inside bounds: a 70-wide list for a menu at left 760 in bounds 0..800 moves
    // to 730.
    int left =
        std::clamp(menu.rect().left, bounds.left, std::max(bounds.left, bounds.right - width));
    int top = menu.rect().bottom;
    if (top + height > bounds.bottom)
        top = std::max(bounds.top, menu.rect().top - height);
    return Rect::fromSize(left, top, width, height);
}

} // namespace

PopupList::PopupList(OptionMenu& menu, const Rect& bounds)
    : View(placeList(menu, bounds)), menu_(menu) {
    font_.size = 12;
}

PopupList::~PopupList() {
    menu_.popupClosed();
}

Rect PopupList::rowRect(int index) const {
    return Rect::fromSize(rect().left + 2, rect().top + 2 + index * kRowHeight, rect().width() - 4,
                          kRowHeight);
}

int PopupList::rowAt(Point where) const {
    // -1 when the point is on the border or outside every row.
    for (int i = 0; i < static_cast<int>(menu_.entries().size()); ++i) {
        if (rowRect(i).contains(where))
            return i;
    }
    return -1;
}

void PopupList::draw(DrawContext& context) {
    context.fillRect(rect(), {0x1C, 0x16, 0x12, 0xF4});
    context.strokeRect(rect(), {0xC8, 0x8A, 0x3C}, 1.0);
    const auto& entries = menu_.entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        Rect row = rowRect(i);
        bool current = i == menu_.currentIndex();
        if (i == highlighted_)
            context.fillRect(row, {0xC8, 0x8A, 0x3C});
        Color text = i == highlighted_
                         ? Color{0x1C, 0x16, 0x12}
                         : (current ? Color{0xFF, 0xC0, 0x60} : Color{0xE8, 0xDC, 0xC4});
        context.drawText((current ? "\xE2\x80\xA2 " : "   ") + entries[i], row.offset(4, 0), font_,
                         text, HAlign::kLeft);
    }
    setDirty(false);
}

MouseResult PopupList::onMouseDown(Point where, Buttons buttons) {
    int row = (buttons & kLButton) ? rowAt(where) : -1;
    // The menu is taken first because closePopup destroys this list, menu_ with it.
    OptionMenu& menu = menu_;
    // Closing destroys this list: nothing of it may be touched afterwards.
    menu.closePopup();
    if (row >= 0)
        menu.choose(row);
    return MouseResult::kDone;
}

MouseResult PopupList::onMouseMoved(Point where, Buttons) {
    int row = rowAt(where);
    if (row != highlighted_) {
        highlighted_ = row;
        invalid();
    }
    return MouseResult::kHandled;
}

} // namespace bz::gui
