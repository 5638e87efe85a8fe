#pragma once

#include "gui/Geometry.h"

namespace bz::gui {

// Where a picture made of frames stacked one below the other draws: pixels
// at least a quarter opaque, measured within one frame.
class DrawnBounds {
  public:
    // `width` and `frameHeight` in pixels.
    DrawnBounds(int width, int frameHeight);

    // Takes `rows` rows of 32-bit ARGB pixels (alpha in the top byte),
    // `stride` bytes apart, whose first row is row `firstRow` of the whole
    // picture. Rows may come in several pieces, in order or not.
    void addRows(const unsigned char* data, int stride, int rows, int firstRow);

    // What was found, in units of `scale` pixels rounded outward; an empty
    // rectangle when nothing draws.
    Rect inUnits(int scale) const;

  private:
    int width_;
    int frameHeight_;
    Rect pixels_;
};

} // namespace bz::gui
