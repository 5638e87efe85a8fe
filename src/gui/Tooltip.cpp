/*
 * Lays out and paints a single-line help box. show measures the text on a one-pixel scratch
 * surface, places the box beside the pointer within the given bounds and marks it for redrawing;
 * draw fills, outlines and writes the text.
 */
#include "gui/Tooltip.h"

#include "gui/Surface.h"
#include "gui/SurfaceDrawContext.h"

#include <algorithm>
#include <cmath>

namespace bz::gui {

Tooltip::Tooltip() : View(Rect{}) {
    font_.size = 11;
    setVisible(false);
    setMouseEnabled(false);
}

void Tooltip::show(const std::string& text, Point pointer, const Rect& bounds) {
    text_ = text;
    Surface scratch(1, 1);
    SurfaceDrawContext measure(scratch);
    int width = static_cast<int>(std::ceil(measure.textWidth(text, font_))) + 10;
    int height = 18;
    // When the box is wider than the bounds the upper limit falls back to the left edge, so
    // clamp's low limit never exceeds its high one.
    int left = std::clamp(pointer.x + 8, bounds.left, std::max(bounds.left, bounds.right - width));
    int top = pointer.y + 20;
    if (top + height > bounds.bottom)
        top = std::max(bounds.top, pointer.y - height - 4);
    setRect(Rect::fromSize(left, top, width, height));
    setVisible(true);
    invalid();
}

void Tooltip::draw(DrawContext& context) {
    context.fillRect(rect(), {0xF4, 0xEC, 0xD8});
    context.strokeRect(rect(), {0x40, 0x30, 0x20}, 1.0);
    context.drawText(text_, rect().offset(3, 0), font_, {0x20, 0x18, 0x10}, HAlign::kLeft);
    setDirty(false);
}

} // namespace bz::gui
