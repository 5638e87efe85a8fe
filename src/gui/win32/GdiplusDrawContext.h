/*
 * Declares a DrawContext that performs its drawing on a Surface through a GDI+ Graphics object. It
 * owns that object exclusively, so it cannot be copied. Each save() pushes a state onto states_,
 * and the matching restore() is meant to take it back in the reverse order.
 */
#pragma once
// Draws into a Surface with GDI+: the Windows counterpart of CairoDrawContext.
#include "gui/DrawContext.h"

#include <memory>
#include <vector>

namespace Gdiplus {
// This is only a declaration, so including this header does not pull in the GDI+ headers.
class Graphics;
}

namespace bz::gui {

class Surface;

class GdiplusDrawContext : public DrawContext {
  public:
    explicit GdiplusDrawContext(Surface& surface);
    // The destructor is declared out of line because destroying the unique_ptr needs the complete
    // Graphics type, and only the source file has it.
    ~GdiplusDrawContext() override;
    GdiplusDrawContext(const GdiplusDrawContext&) = delete;
    GdiplusDrawContext& operator=(const GdiplusDrawContext&) = delete;

    void save() override;
    void restore() override;
    void clipRect(const Rect& rect) override;
    void fillRect(const Rect& rect, Color color) override;
    void strokeRect(const Rect& rect, Color color, double lineWidth) override;
    void fillRoundedRect(const Rect& rect, double radius, Color color) override;
    void drawBitmap(const Bitmap& bitmap, const Rect& dest, Point source) override;
    void drawText(const std::string& text, const Rect& rect, const Font& font, Color color,
                  HAlign align) override;
    double textWidth(const std::string& text, const Font& font) override;

  private:
    std::unique_ptr<Gdiplus::Graphics> graphics_;
    std::vector<unsigned> states_; // GraphicsState of each save()
};

} // namespace bz::gui
