#pragma once
// The drawing operations views use. One implementation draws with cairo
// (CairoDrawContext); views never see the library underneath.
#include "gui/Bitmap.h"
#include "gui/Color.h"
#include "gui/Font.h"
#include "gui/Geometry.h"

#include <string>

namespace bz::gui {

class DrawContext {
  public:
    virtual ~DrawContext() = default;

    // Saves and restores the clip and the global alpha.
    virtual void save() = 0;
    virtual void restore() = 0;
    // Narrows the clip to `rect` until the matching restore.
    virtual void clipRect(const Rect& rect) = 0;

    virtual void fillRect(const Rect& rect, Color color) = 0;
    virtual void strokeRect(const Rect& rect, Color color, double lineWidth) = 0;
    virtual void fillRoundedRect(const Rect& rect, double radius, Color color) = 0;
    // Draws the part of `bitmap` that starts at `source` into `dest` (no scaling),
    // blending with its alpha.
    virtual void drawBitmap(const Bitmap& bitmap, const Rect& dest, Point source) = 0;
    // One line of text inside `rect`, centred vertically, clipped to `rect`.
    virtual void drawText(const std::string& text, const Rect& rect, const Font& font, Color color,
                          HAlign align) = 0;
    virtual double textWidth(const std::string& text, const Font& font) = 0;
};

} // namespace bz::gui
