#pragma once
// A two-state switch: each left click toggles between minimum and maximum.
// Frame 0 of its two-frame strip is off, frame 1 on.
#include "gui/Control.h"

namespace bz::gui {

class OnOffButton : public Control {
  public:
    OnOffButton(const Rect& rect, ControlListener* listener, int tag, const BitmapPtr& bitmap);

    void draw(DrawContext& context) override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    bool onWheel(Point where, float distance, Buttons buttons) override;
};

} // namespace bz::gui
