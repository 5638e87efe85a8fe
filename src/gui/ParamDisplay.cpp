/*
 * Setters store the look and call invalid() to redraw; draw fills the background, then writes
 * displayText(), which subclasses replace.
 */
#include "gui/ParamDisplay.h"

#include "gui/DrawContext.h"

#include <cstdio>

namespace bz::gui {

ParamDisplay::ParamDisplay(const Rect& rect, const BitmapPtr& background)
    : Control(rect, nullptr, -1, background) {
    setMouseEnabled(true);
}

void ParamDisplay::setFont(const Font& font) {
    font_ = font;
    invalid();
}

void ParamDisplay::setFontColor(Color color) {
    // An unchanged colour skips the redraw.
    if (color == fontColor_)
        return;
    fontColor_ = color;
    invalid();
}

void ParamDisplay::setBackColor(Color color) {
    backColor_ = color;
    invalid();
}

void ParamDisplay::setAlign(HAlign align) {
    align_ = align;
    invalid();
}

void ParamDisplay::setFormatter(Formatter formatter) {
    formatter_ = std::move(formatter);
    invalid();
}

std::string ParamDisplay::displayText() const {
    if (formatter_)
        return formatter_(value());
    char text[64];
    // Without a formatter 0.5 shows as "0.50"; snprintf truncates to the 64-byte buffer rather
    // than writing past it.
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(value()));
    return text;
}

void ParamDisplay::drawText(DrawContext& context, const std::string& text) {
    // A background bitmap takes priority over the fill colour, and a fill with alpha 0 is skipped.
    if (background())
        context.drawBitmap(*background(), rect(), {0, 0});
    else if (backColor_.alpha != 0)
        context.fillRect(rect(), backColor_);
    context.drawText(text, rect(), font_, fontColor_, align_);
}

void ParamDisplay::draw(DrawContext& context) {
    drawText(context, displayText());
    setDirty(false);
}

} // namespace bz::gui
