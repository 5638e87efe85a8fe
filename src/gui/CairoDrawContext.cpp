/*
 * Implements the drawing operations on a cairo context, either borrowed or created over an
 * off-screen Surface and then destroyed with this object. drawBitmap, drawText and textWidth wrap
 * their changes in save and restore, so the clip and font they set do not outlast the call.
 */
#include "gui/CairoDrawContext.h"

#include "gui/Surface.h"

#include <cairo.h>

#include <cmath>

namespace bz::gui {

CairoDrawContext::CairoDrawContext(cairo_t* cr) : cr_(cr), owned_(false) {}

CairoDrawContext::CairoDrawContext(Surface& surface)
    : cr_(cairo_create(surface.surface())), owned_(true) {}

CairoDrawContext::~CairoDrawContext() {
    if (owned_)
        cairo_destroy(cr_);
}

void CairoDrawContext::save() {
    cairo_save(cr_);
}

void CairoDrawContext::restore() {
    cairo_restore(cr_);
}

void CairoDrawContext::clipRect(const Rect& rect) {
    cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr_);
}

void CairoDrawContext::setColor(Color c) {
    cairo_set_source_rgba(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CairoDrawContext::fillRect(const Rect& rect, Color color) {
    setColor(color);
    cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(cr_);
}

void CairoDrawContext::strokeRect(const Rect& rect, Color color, double lineWidth) {
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    double inset = lineWidth / 2;
    // Inset by half the line so the stroke lies inside rect: a 10 x 10 rect at line width 2 is
    // traced at 1,1 as 8 x 8, and the stroke covers 0..10.
    cairo_rectangle(cr_, rect.left + inset, rect.top + inset, rect.width() - lineWidth,
                    rect.height() - lineWidth);
    cairo_stroke(cr_);
}

void CairoDrawContext::fillRoundedRect(const Rect& rect, double radius, Color color) {
    double x = rect.left, y = rect.top, w = rect.width(), h = rect.height();
    // The radius is capped at half the shorter side: 40 x 20 with radius 15 uses 10. The new
    // sub-path keeps a line from any current point out of the shape.
    radius = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr_, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr_, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
    setColor(color);
    cairo_fill(cr_);
}

void CairoDrawContext::drawBitmap(const Bitmap& bitmap, const Rect& dest, Point source) {
    cairo_save(cr_);
    cairo_rectangle(cr_, dest.left, dest.top, dest.width(), dest.height());
    cairo_clip(cr_);
    int partTop = 0;
    cairo_surface_t* part = bitmap.surfaceAt(source.y, partTop);
    // Offsetting the surface makes `source` land on dest's top-left; partTop turns picture rows
    // into rows of the part, so source.y 130 in a part starting at 100 places it 30 units above
    // dest.
    cairo_set_source_surface(cr_, part, dest.left - source.x, dest.top - (source.y - partTop));
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoDrawContext::selectFont(const Font& font) {
    cairo_select_font_face(cr_, font.family.c_str(),
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, font.size);
}

void CairoDrawContext::drawText(const std::string& text, const Rect& rect, const Font& font,
                                Color color, HAlign align) {
    if (text.empty())
        return;
    cairo_save(cr_);
    clipRect(rect);
    selectFont(font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr_, &fontExtents);
    // Left and right alignment keep 2 units from the edge; centring uses the pen advance, not the
    // ink extents.
    double x = rect.left + 2;
    if (align == HAlign::kCenter)
        x = rect.left + (rect.width() - extents.x_advance) / 2;
    else if (align == HAlign::kRight)
        x = rect.right - 2 - extents.x_advance;
    // The baseline centres ascent plus descent in rect: height 20, ascent 10 and descent 2 give
    // top + 14. Rounding puts the pen on a whole unit.
    double y = rect.top + (rect.height() + fontExtents.ascent - fontExtents.descent) / 2;
    setColor(color);
    cairo_move_to(cr_, std::round(x), std::round(y));
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
}

double CairoDrawContext::textWidth(const std::string& text, const Font& font) {
    cairo_save(cr_);
    selectFont(font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_restore(cr_);
    return extents.x_advance;
}

} // namespace bz::gui
