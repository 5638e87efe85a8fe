/*
 * Draws one frame of a vertical bitmap strip, the frame picked from the control's value. It edits
 * that value by vertical mouse drag. Mouse down starts an edit and records an anchor point and
 * value. Each move computes the new value from that anchor rather than from the previous move, and
 * mouse up ends the edit.
 */
#include "gui/AnimKnob.h"

#include "gui/DrawContext.h"

namespace bz::gui {

AnimKnob::AnimKnob(const Rect& rect, ControlListener* listener, int tag, int frames,
                   const BitmapPtr& bitmap)
    : Control(rect, listener, tag, bitmap), frames_(frames > 0 ? frames : 1) {
    setWheelIncrement(0.02f);
}

void AnimKnob::draw(DrawContext& context) {
    if (const BitmapPtr& strip = background()) {
        int frameHeight = strip->frameHeight(frames_);
        // The source offset skips index × frameHeight pixels down the strip.
        context.drawBitmap(*strip, rect(), {0, frameIndex(frames_) * frameHeight});
    }
    setDirty(false);
}

MouseResult AnimKnob::onMouseDown(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    if (checkDefaultValue(buttons))
        return MouseResult::kDone;
    beginEdit();
    anchor_ = where;
    anchorValue_ = value();
    fine_ = (buttons & kShift) != 0;
    return MouseResult::kHandled;
}

MouseResult AnimKnob::onMouseMoved(Point where, Buttons buttons) {
    if ((buttons & kLButton) == 0 || !isEditing())
        return MouseResult::kNotHandled;
    bool fine = (buttons & kShift) != 0;
    if (fine != fine_) {
        // Re-anchor so that switching the speed does not make the knob jump.
        anchor_ = where;
        anchorValue_ = value();
        fine_ = fine;
    }
    // Value per pixel: a range of 0..1 over 200 pixels gives 0.005, or 0.0005 with Shift.
    float range = (max() - min()) / static_cast<float>(dragRange_ * (fine ? 10 : 1));
    // Screen y grows downward, so dragging up (smaller y) adds to the value.
    float next = clamp(anchorValue_ + (anchor_.y - where.y) * range);
    // Listeners are notified only when the clamped value actually changes.
    if (next != value()) {
        setValue(next);
        valueChanged();
    }
    return MouseResult::kHandled;
}

MouseResult AnimKnob::onMouseUp(Point, Buttons) {
    endEdit();
    return MouseResult::kHandled;
}

} // namespace bz::gui
