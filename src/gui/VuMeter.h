#pragma once
// A level meter of `segments` lit segments: the "on" bitmap is shown up to the
// value (rounded to a segment), the "off" bitmap beyond. When the value drops,
// the shown level falls at a fixed rate per second (the idle rate of the host
// does not change how fast it falls).
#include "gui/Control.h"

#include <cstdint>

namespace bz::gui {

class VuMeter : public Control {
  public:
    enum class Orientation { kHorizontal, kVertical };

    VuMeter(const Rect& rect, const BitmapPtr& onBitmap, const BitmapPtr& offBitmap, int segments,
            Orientation orientation = Orientation::kHorizontal);

    // Fall in normalised units per second.
    void setFallPerSecond(float rate) { fallPerSecond_ = rate; }
    // The level drawn last (after the fall).
    float shownValue() const { return shown_; }
    int segments() const { return segments_; }

    void draw(DrawContext& context) override;

  private:
    BitmapPtr on_;
    BitmapPtr off_;
    int segments_;
    Orientation orientation_;
    float fallPerSecond_ = 1.0f;
    float shown_ = 0.0f;
    std::uint64_t lastDrawMs_ = 0;
};

} // namespace bz::gui
