#pragma once
// DrawContext on a cairo context (an image surface, or a window's surface).
#include "gui/DrawContext.h"

typedef struct _cairo cairo_t;

namespace bz::gui {

class Surface;

class CairoDrawContext : public DrawContext {
  public:
    // Draws into `cr`; the caller keeps ownership.
    explicit CairoDrawContext(cairo_t* cr);
    // Draws into an off-screen surface.
    explicit CairoDrawContext(Surface& surface);
    ~CairoDrawContext() override;
    CairoDrawContext(const CairoDrawContext&) = delete;
    CairoDrawContext& operator=(const CairoDrawContext&) = delete;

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
    void selectFont(const Font& font);
    void setColor(Color color);

    cairo_t* cr_;
    bool owned_;
};

} // namespace bz::gui
