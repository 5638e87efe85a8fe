#pragma once
// The open list of an OptionMenu: one row per entry, the current one marked,
// the row under the pointer highlighted. A click on a row chooses it; a click
// elsewhere closes the list. Created and removed by OptionMenu.
#include "gui/Font.h"
#include "gui/View.h"

namespace bz::gui {

class OptionMenu;

class PopupList : public View {
  public:
    static constexpr int kRowHeight = 18;

    // Placed under the menu (or above it when there is no room), inside `bounds`.
    PopupList(OptionMenu& menu, const Rect& bounds);
    ~PopupList() override;

    Rect rowRect(int index) const;
    int rowAt(Point where) const;

    void draw(DrawContext& context) override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    MouseResult onMouseMoved(Point where, Buttons buttons) override;
    // The list receives every press while it is open.
    View* viewAt(Point) override { return isVisible() ? this : nullptr; }

  private:
    OptionMenu& menu_;
    Font font_;
    int highlighted_ = -1;
};

} // namespace bz::gui
