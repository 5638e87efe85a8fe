#pragma once
// A multi-position switch chosen by pointer height: the control's height is
// divided into `positions` equal parts, one per frame of the strip.
#include "gui/Control.h"

namespace bz::gui {

class VerticalSwitch : public Control {
  public:
    VerticalSwitch(const Rect& rect, ControlListener* listener, int tag, int positions,
                   int frameHeight, const BitmapPtr& bitmap);

    int positions() const { return positions_; }
    int frameHeight() const { return frameHeight_; }

    void draw(DrawContext& context) override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    MouseResult onMouseMoved(Point where, Buttons buttons) override;
    MouseResult onMouseUp(Point where, Buttons buttons) override;
    // The list reads downward: the wheel turned up (a positive distance)
    // goes to the entry above.
    bool onWheel(Point where, float distance, Buttons buttons) override;

  protected:
    // Sets the value for position `position` (limited to the range) and tells
    // the listener if it changed.
    void selectPosition(int position);

    int positions_;
    int frameHeight_;
};

} // namespace bz::gui
