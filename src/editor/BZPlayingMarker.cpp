/*
 * Draws a 1.5-pixel frame around the playing row, repainting only when that row changes.
 */
#include "editor/BZPlayingMarker.h"

#include "gui/DrawContext.h"

#include <cmath>

using namespace bz::gui;

namespace {
const Color kPlayingColor{0x7C, 0xE0, 0x8A};
}

BZPlayingMarker::BZPlayingMarker(const Rect& list, int trackOffset, double rowHeight, int rowLeft,
                                 int rowRight)
    : View(list), trackOffset(trackOffset), rowHeight(rowHeight), rowLeft(rowLeft),
      rowRight(rowRight) {
    setMouseEnabled(false);
}

void BZPlayingMarker::setPlaying(int next) {
    if (next != row) {
        row = next;
        invalid();
    }
}

void BZPlayingMarker::draw(DrawContext& context) {
    setDirty(false);
    // -1, or any negative row, draws nothing.
    if (row < 0)
        return;
    const Rect& r = rect();
    // Each edge is rounded separately, so neighbouring rows share an edge: with rowHeight 17.5,
    // row 1 spans 18..35 below the offset.
    int top = r.top + trackOffset + static_cast<int>(std::lround(row * rowHeight));
    int bottom = r.top + trackOffset + static_cast<int>(std::lround((row + 1) * rowHeight));
    context.strokeRect(Rect{r.left + rowLeft, top, r.left + rowRight, bottom}, kPlayingColor, 1.5);
}
