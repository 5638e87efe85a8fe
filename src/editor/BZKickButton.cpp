/*
 * Makes the kick button report at once: a press sends its value when non-zero, and a release
 * always sends 0 and ends the edit.
 */
#include "editor/BZKickButton.h"

using namespace bz::gui;

MouseResult BZKickButton::onMouseDown(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    KickButton::onMouseDown(where, buttons);
    if (value() != 0.0f)
        valueChanged();
    return onMouseMoved(where, buttons);
}

MouseResult BZKickButton::onMouseUp(Point, Buttons) {
    setValue(0.0f);
    valueChanged();
    endEdit();
    return MouseResult::kHandled;
}
