#pragma once
// A level meter of `segments` lit segments: the "on" bitmap is shown up to the
// value (rounded to a segment), the "off" bitmap beyond. When the value drops,
// the shown level falls by at most `decreaseStep` per redraw.
#include "gui/Control.h"

namespace bz::gui {

class VuMeter : public Control {
public:
    enum class Orientation { kHorizontal, kVertical };

    VuMeter(const Rect& rect, const BitmapPtr& onBitmap, const BitmapPtr& offBitmap,
            int segments, Orientation orientation = Orientation::kHorizontal);

    void setDecreaseStep(float step) { decreaseStep_ = step; }
    // The level drawn last (after the fall).
    float shownValue() const { return shown_; }
    int segments() const { return segments_; }

    void draw(DrawContext& context) override;

private:
    BitmapPtr on_;
    BitmapPtr off_;
    int segments_;
    Orientation orientation_;
    float decreaseStep_ = 0.1f;
    float shown_ = 0.0f;
};

} // namespace bz::gui
