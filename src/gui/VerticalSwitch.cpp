/*
 * Maps the pointer's height in the control to one of a fixed number of positions and draws the
 * matching frame of a vertical bitmap strip. A press starts an edit and is then handled like a
 * move. Each move picks a position and updates the value, and the release ends the edit.
 */
#include "gui/VerticalSwitch.h"

#include "gui/DrawContext.h"

namespace bz::gui {

VerticalSwitch::VerticalSwitch(const Rect& rect, ControlListener* listener, int tag, int positions,
                               int frameHeight, const BitmapPtr& bitmap)
    : Control(rect, listener, tag, bitmap), positions_(positions > 1 ? positions : 2),
      frameHeight_(frameHeight) {
    // One wheel notch moves one position: with 5 positions the step is 0.25 of the range.
    setWheelIncrement(1.0f / static_cast<float>(positions_ - 1));
}

void VerticalSwitch::draw(DrawContext& context) {
    if (const BitmapPtr& strip = background())
        context.drawBitmap(*strip, rect(), {0, frameIndex(positions_) * frameHeight_});
    setDirty(false);
}

void VerticalSwitch::selectPosition(int position) {
    float next = clamp(min() + (max() - min()) * static_cast<float>(position) /
                                   static_cast<float>(positions_ - 1));
    if (next != value()) {
        setValue(next);
        valueChanged();
    }
}

MouseResult VerticalSwitch::onMouseDown(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    if (checkDefaultValue(buttons))
        return MouseResult::kDone;
    beginEdit();
    return VerticalSwitch::onMouseMoved(where, buttons);
}

MouseResult VerticalSwitch::onMouseMoved(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0 || !isEditing())
        return MouseResult::kNotHandled;
    // Each position covers frameHeight / positions pixels: with a 40-pixel frame and 4 positions,
    // a pointer 25 pixels below the top picks position 2. selectPosition clamps anything outside
    // the range.
    double coefficient = static_cast<double>(frameHeight_) / positions_;
    selectPosition(static_cast<int>((where.y - rect().top) / coefficient));
    return MouseResult::kHandled;
}

bool VerticalSwitch::onWheel(Point where, float distance, Buttons buttons) {
    return Control::onWheel(where, -distance, buttons);
}

MouseResult VerticalSwitch::onMouseUp(Point, Buttons) {
    endEdit();
    return MouseResult::kHandled;
}

} // namespace bz::gui
