/*
 * A ParamDisplay whose text is a stored string; setText redraws only when it changes.
 */
#include "gui/TextLabel.h"

namespace bz::gui {

TextLabel::TextLabel(const Rect& rect, const std::string& text, const BitmapPtr& background)
    : ParamDisplay(rect, background), text_(text) {}

void TextLabel::setText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    invalid();
}

} // namespace bz::gui
