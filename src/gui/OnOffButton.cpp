/*
 * A toggle whose whole gesture happens on the press: it flips, reports inside one edit, and
 * returns kDone, so no moves or release follow.
 */
#include "gui/OnOffButton.h"

#include "gui/DrawContext.h"

namespace bz::gui {

OnOffButton::OnOffButton(const Rect& rect, ControlListener* listener, int tag,
                         const BitmapPtr& bitmap)
    : Control(rect, listener, tag, bitmap) {}

void OnOffButton::draw(DrawContext& context) {
    if (const BitmapPtr& strip = background())
        context.drawBitmap(*strip, rect(), {0, frameIndex(2) * strip->frameHeight(2)});
    setDirty(false);
}

MouseResult OnOffButton::onMouseDown(Point, Buttons buttons) {
    if ((buttons & kLButton) == 0)
        return MouseResult::kNotHandled;
    beginEdit();
    // Any value above minimum counts as on.
    setValue(value() > min() ? min() : max());
    valueChanged();
    endEdit();
    return MouseResult::kDone;
}

bool OnOffButton::onWheel(Point, float, Buttons) {
    return false;
}

} // namespace bz::gui
