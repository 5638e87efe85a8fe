#pragma once
// A momentary button: pressed while the left button is held over it. The
// listener hears of it on release only: maximum (if released inside), then
// minimum. Frame 0 of its strip is up, frame 1 down.
#include "gui/Control.h"

namespace bz::gui {

class KickButton : public Control {
  public:
    KickButton(const Rect& rect, ControlListener* listener, int tag, const BitmapPtr& bitmap);

    void draw(DrawContext& context) override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    MouseResult onMouseMoved(Point where, Buttons buttons) override;
    MouseResult onMouseUp(Point where, Buttons buttons) override;
    bool onWheel(Point where, float distance, Buttons buttons) override;
};

} // namespace bz::gui
