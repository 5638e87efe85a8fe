#pragma once
// A button showing the chosen entry of a list; a left click opens the list
// (a PopupList over the frame) and choosing an entry sets the value to the
// entry's index (not normalised: 0 .. entries - 1) and tells the listener
// inside one begin/end edit.
#include "gui/ParamDisplay.h"

#include <string>
#include <vector>

namespace bz::gui {

class PopupList;

class OptionMenu : public ParamDisplay {
  public:
    OptionMenu(const Rect& rect, ControlListener* listener, int tag,
               const BitmapPtr& background = BitmapPtr());
    ~OptionMenu() override;

    void addEntry(const std::string& text);
    const std::vector<std::string>& entries() const { return entries_; }
    int currentIndex() const;
    // Sets the value without telling the listener; out-of-range indices are limited.
    void setCurrent(int index);

    // Chooses an entry as the user does: begin edit, value, valueChanged, end edit.
    void choose(int index);

    // The open list, or null.
    PopupList* popup() const { return popup_; }
    // Closes the list without choosing.
    void closePopup();

    std::string displayText() const override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    bool onWheel(Point where, float distance, Buttons buttons) override;

  private:
    friend class PopupList;
    void popupClosed() { popup_ = nullptr; }

    std::vector<std::string> entries_;
    PopupList* popup_ = nullptr;
};

} // namespace bz::gui
