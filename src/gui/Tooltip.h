#pragma once
// The small box of help text a Frame shows over a view the pointer rests on.
#include "gui/Color.h"
#include "gui/Font.h"
#include "gui/View.h"

namespace bz::gui {

class Tooltip : public View {
  public:
    Tooltip();
    // Places the box below and right of `pointer`, kept inside `bounds`.
    void show(const std::string& text, Point pointer, const Rect& bounds);
    void hide() { setVisible(false); }
    const std::string& text() const { return text_; }
    void draw(DrawContext& context) override;

  private:
    std::string text_;
    Font font_;
};

} // namespace bz::gui
