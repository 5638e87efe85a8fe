/*
 * The value is an entry index; a press adds a PopupList to the frame as the modal view, and the
 * list later calls closePopup and choose.
 */
#include "gui/OptionMenu.h"

#include "gui/Frame.h"
#include "gui/PopupList.h"

#include <algorithm>
#include <cmath>

namespace bz::gui {

OptionMenu::OptionMenu(const Rect& rect, ControlListener* listener, int tag,
                       const BitmapPtr& background)
    : ParamDisplay(rect, background) {
    setListener(listener);
    setTag(tag);
    // With no entries the range is 0..0; each addEntry raises the maximum to entries - 1.
    setMax(0);
    setDefaultValue(0);
}

OptionMenu::~OptionMenu() {
    closePopup();
}

void OptionMenu::addEntry(const std::string& text) {
    entries_.push_back(text);
    setMax(static_cast<float>(entries_.size() - 1));
    invalid();
}

int OptionMenu::currentIndex() const {
    // Rounds to the nearest index, so 1.6 shows entry 2.
    return static_cast<int>(std::lround(value()));
}

void OptionMenu::setCurrent(int index) {
    setValue(static_cast<float>(index));
}

void OptionMenu::choose(int index) {
    // Out-of-range indices are ignored without starting an edit.
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return;
    beginEdit();
    setCurrent(index);
    valueChanged();
    endEdit();
}

void OptionMenu::closePopup() {
    if (!popup_)
        return;
    PopupList* list = popup_;
    // popup_ is cleared first because removing the list destroys it, and its destructor calls
    // popupClosed.
    popup_ = nullptr;
    if (Frame* f = list->frame()) {
        f->setModalView(nullptr);
        f->removeView(list);
    }
}

std::string OptionMenu::displayText() const {
    int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return std::string();
    return entries_[index];
}

MouseResult OptionMenu::onMouseDown(Point, Buttons buttons) {
    // A press while the list is open is left unhandled.
    if ((buttons & kLButton) == 0 || entries_.empty() || popup_)
        return MouseResult::kNotHandled;
    Frame* f = frame();
    if (!f)
        return MouseResult::kNotHandled;
    popup_ = f->add(std::make_unique<PopupList>(*this, f->rect()));
    f->setModalView(popup_);
    return MouseResult::kDone;
}

bool OptionMenu::onWheel(Point, float, Buttons) {
    return false;
}

} // namespace bz::gui
