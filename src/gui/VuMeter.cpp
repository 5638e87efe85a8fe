/*
 * Draws a meter whose shown level rises to a new value at once but falls toward it at
 * fallPerSecond_, using clock time elapsed between draws. The level is rounded to whole segments
 * and splits the rectangle. The on bitmap fills from the left or bottom up to the split and the
 * off bitmap fills the rest, each taken from the matching place in its picture.
 */
#include "gui/VuMeter.h"

#include "gui/DrawContext.h"
#include "gui/Frame.h"
#include "gui/Timer.h"

#include <algorithm>
#include <cmath>

namespace bz::gui {

VuMeter::VuMeter(const Rect& rect, const BitmapPtr& onBitmap, const BitmapPtr& offBitmap,
                 int segments, Orientation orientation)
    : Control(rect, nullptr, -1), on_(onBitmap), off_(offBitmap),
      segments_(segments > 0 ? segments : 1), orientation_(orientation) {
    setMouseEnabled(true); // for its tooltip
}

void VuMeter::draw(DrawContext& context) {
    float target = normalizedValue();
    TimeMs now = frame() ? frame()->now() : nowMs();
    // The first draw, or a clock that has not advanced, gives no fall.
    float elapsed = lastDrawMs_ != 0 && now > lastDrawMs_
                        ? static_cast<float>(now - lastDrawMs_) / 1000.0f
                        : 0.0f;
    lastDrawMs_ = now;
    float next = std::max(shown_ - fallPerSecond_ * elapsed, target);
    shown_ = next;
    // With 10 segments, a level of 0.44 shows 4 segments (0.4) and 0.45 shows 5.
    float lit = std::floor(next * segments_ + 0.5f) / segments_;
    const Rect& r = rect();
    Rect onPart = r;
    Rect offPart = r;
    if (orientation_ == Orientation::kHorizontal) {
        int split = r.left + static_cast<int>(std::lround(lit * r.width()));
        onPart.right = split;
        offPart.left = split;
    } else {
        int split = r.bottom - static_cast<int>(std::lround(lit * r.height()));
        onPart.top = split;
        offPart.bottom = split;
    }
    if (off_ && !offPart.isEmpty())
        context.drawBitmap(*off_, offPart, {offPart.left - r.left, offPart.top - r.top});
    if (on_ && !onPart.isEmpty())
        context.drawBitmap(*on_, onPart, {onPart.left - r.left, onPart.top - r.top});
    // Keep falling at the next idle even without new values.
    setDirty(shown_ > target);
}

} // namespace bz::gui
