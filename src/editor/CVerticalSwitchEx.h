#pragma once
// A vertical switch whose positions lie on a track that covers only part of
// its picture: trackOffset pixels below the control's top, trackHeight pixels
// long, divided into `positions` equal parts. Presses above the track select
// the first position, below it the last. GUI thread.
#include "gui/VerticalSwitch.h"

class CVerticalSwitchEx : public bz::gui::VerticalSwitch {
  public:
    CVerticalSwitchEx(const bz::gui::Rect& rect, bz::gui::ControlListener* listener, int tag,
                      int frames, int frameHeight, const bz::gui::BitmapPtr& bitmap);

    void setTrackHeight(int pixels) { trackHeight = pixels; }
    void setTrackOffset(int pixels) { trackOffset = pixels; }
    void setPositions(int count) { positions = count; }
    int getTrackHeight() const { return trackHeight; }
    int getTrackOffset() const { return trackOffset; }
    int getPositions() const { return positions; }

    bz::gui::MouseResult onMouseDown(bz::gui::Point where, bz::gui::Buttons buttons) override;
    bz::gui::MouseResult onMouseMoved(bz::gui::Point where, bz::gui::Buttons buttons) override;

  private:
    int trackHeight;
    int trackOffset = 0;
    int positions;
    double coefficient = 1.0; // track pixels per position
};
