#pragma once
// A ParamDisplay that shows a text of its own instead of its value.
#include "gui/ParamDisplay.h"

namespace bz::gui {

class TextLabel : public ParamDisplay {
  public:
    TextLabel(const Rect& rect, const std::string& text = std::string(),
              const BitmapPtr& background = BitmapPtr());

    // GUI thread, or another thread under the lock given to Frame::setDrawMutex.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    std::string displayText() const override { return text_; }

  private:
    std::string text_;
};

} // namespace bz::gui
