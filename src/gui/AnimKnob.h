#pragma once
// A knob drawn from a strip of frames. Dragging up raises the value (the full
// range over 200 pixels, ten times finer with Shift); the wheel moves it; a
// control-click sets the default value.
#include "gui/Control.h"

namespace bz::gui {

class AnimKnob : public Control {
  public:
    // `frames` frames of `bitmap`, each as high as the strip's height / frames.
    AnimKnob(const Rect& rect, ControlListener* listener, int tag, int frames,
             const BitmapPtr& bitmap);

    int frames() const { return frames_; }
    // Pixels of vertical drag for the full range.
    void setDragRange(int pixels) { dragRange_ = pixels > 0 ? pixels : 1; }

    bool showsTooltipWhileDragged() const override { return true; }
    void draw(DrawContext& context) override;
    MouseResult onMouseDown(Point where, Buttons buttons) override;
    MouseResult onMouseMoved(Point where, Buttons buttons) override;
    MouseResult onMouseUp(Point where, Buttons buttons) override;

  private:
    int frames_;
    int dragRange_ = 200;
    Point anchor_;
    float anchorValue_ = 0;
    bool fine_ = false;
};

} // namespace bz::gui
