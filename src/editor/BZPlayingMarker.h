#pragma once
// A frame drawn over one row of a selector list (rhythms, variations, fills)
// around the entry that plays now. The list's lit row is the user's choice;
// while a change waits for the bar end the two differ, and the frame shows
// which entry still plays. It takes no clicks.
#include "gui/View.h"

class BZPlayingMarker : public bz::gui::View {
  public:
    // The rows: the first starts `trackOffset` below `list`'s top, each is
    // `rowHeight` high and spans `rowLeft` .. `rowRight` from the list's left.
    BZPlayingMarker(const bz::gui::Rect& list, int trackOffset, double rowHeight, int rowLeft,
                    int rowRight);

    // The entry that plays; -1: none (stopped, or another list plays). GUI thread.
    void setPlaying(int row);
    int playing() const { return row; }

    void draw(bz::gui::DrawContext& context) override;

  private:
    int trackOffset;
    double rowHeight;
    int rowLeft;
    int rowRight;
    int row = -1;
};
