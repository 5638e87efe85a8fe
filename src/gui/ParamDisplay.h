#pragma once
// Shows a value as text over its background bitmap (or a filled colour). The
// text comes from the value through a formatter; without one the value is
// written with "%2.2f". Not bound to the mouse.
#include "gui/Color.h"
#include "gui/Control.h"
#include "gui/Font.h"

#include <functional>
#include <string>

namespace bz::gui {

class ParamDisplay : public Control {
  public:
    using Formatter = std::function<std::string(float value)>;

    ParamDisplay(const Rect& rect, const BitmapPtr& background = BitmapPtr());

    void setFont(const Font& font);
    const Font& font() const { return font_; }
    void setFontColor(Color color);
    Color fontColor() const { return fontColor_; }
    // Fill behind the text when there is no background bitmap; alpha 0: none.
    void setBackColor(Color color);
    void setAlign(HAlign align);
    void setFormatter(Formatter formatter);

    // The text shown now. GUI thread (or under the owner's lock).
    virtual std::string displayText() const;

    void draw(DrawContext& context) override;

  protected:
    void drawText(DrawContext& context, const std::string& text);

  private:
    Font font_;
    Color fontColor_{0xFF, 0xFF, 0xFF};
    Color backColor_{0, 0, 0, 0};
    HAlign align_ = HAlign::kCenter;
    Formatter formatter_;
};

} // namespace bz::gui
