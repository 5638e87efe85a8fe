/*
 * A momentary button: a left press starts an edit, each move sets maximum while the pointer is
 * inside and minimum outside, and the release reports, resets to minimum and ends the edit.
 */
#include "gui/KickButton.h"

#include "gui/DrawContext.h"

namespace bz::gui {

KickButton::KickButton(const Rect& rect, ControlListener* listener, int tag,
                       const BitmapPtr& bitmap)
    : Control(rect, listener, tag, bitmap) {}

void KickButton::draw(DrawContext& context) {
    if (const BitmapPtr& strip = background())
        context.drawBitmap(*strip, rect(), {0, frameIndex(2) * strip->frameHeight(2)});
    setDirty(false);
}

MouseResult KickButton::onMouseDown(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    beginEdit();
    // The class-qualified call sets the pressed value at once, and a subclass override is not used
    // here.
    return KickButton::onMouseMoved(where, buttons);
}

MouseResult KickButton::onMouseMoved(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0 || !isEditing())
        return MouseResult::kNotHandled;
    setValue(rect().contains(where) ? max() : min());
    return MouseResult::kHandled;
}

MouseResult KickButton::onMouseUp(Point, Buttons) {
    // Released inside, the listener hears the maximum first, then the minimum.
    if (value() != min())
        valueChanged();
    setValue(min());
    valueChanged();
    endEdit();
    return MouseResult::kHandled;
}

bool KickButton::onWheel(Point, float, Buttons) {
    return false;
}

} // namespace bz::gui
