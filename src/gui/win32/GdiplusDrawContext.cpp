/*
 * Carries out the toolkit's drawing calls with a GDI+ Graphics bound to a Surface's image. The
 * constructor sets anti-aliasing, half-pixel offsets and nearest-neighbour sampling, and scales by
 * the surface scale so callers work in units. save and restore keep a stack of GDI+ states, which
 * drawText uses to limit its clip to the text rectangle. Fonts are built from the toolkit's Font
 * for each text call.
 */
#include "gui/win32/GdiplusDrawContext.h"

#include "gui/Surface.h"
#include "gui/win32/Gdiplus.h"

#include <algorithm>

namespace bz::gui {

namespace {

Gdiplus::Color toGdiplus(Color c) {
    return Gdiplus::Color(c.alpha, c.red, c.green, c.blue);
}

// The requested family, else the system's sans-serif one (the toolkit's
// default families are those of a Linux desktop).
std::unique_ptr<Gdiplus::Font> makeFont(const Font& font) {
    INT style =
        (font.bold ? Gdiplus::FontStyleBold : 0) | (font.italic ? Gdiplus::FontStyleItalic : 0);
    const float size = static_cast<float>(font.size);
    // A family name GDI+ cannot find leaves a failing status, which sends the font to the generic
    // sans-serif fallback.
    Gdiplus::FontFamily family(win32::widen(font.family).c_str());
    if (family.GetLastStatus() == Gdiplus::Ok) {
        auto made = std::make_unique<Gdiplus::Font>(&family, size, style, Gdiplus::UnitPixel);
        if (made->GetLastStatus() == Gdiplus::Ok)
            return made;
    }
    return std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), size, style,
                                           Gdiplus::UnitPixel);
}

// The rectangle is converted to origin and size: a Rect from (10, 20) to (30, 25) becomes x 10, y
// 20, width 20, height 5.
Gdiplus::RectF toRectF(const Rect& r) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(r.left), static_cast<Gdiplus::REAL>(r.top),
                          static_cast<Gdiplus::REAL>(r.width()),
                          static_cast<Gdiplus::REAL>(r.height()));
}

} // namespace

GdiplusDrawContext::GdiplusDrawContext(Surface& surface)
    : graphics_(std::make_unique<Gdiplus::Graphics>(surface.image())) {
    graphics_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics_->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    graphics_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    // Nearest-neighbour sampling keeps bitmap pixels sharp when the surface scale enlarges them.
    graphics_->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    // Drawing is in units; a high-density surface has scale x scale pixels each.
    if (surface.scale() > 1)
        graphics_->ScaleTransform(static_cast<Gdiplus::REAL>(surface.scale()),
                                  static_cast<Gdiplus::REAL>(surface.scale()));
}

GdiplusDrawContext::~GdiplusDrawContext() = default;

void GdiplusDrawContext::save() {
    // Each save pushes a GDI+ state token. restore returns to the latest one, and a restore with
    // nothing saved does nothing.
    states_.push_back(graphics_->Save());
}

void GdiplusDrawContext::restore() {
    if (states_.empty())
        return;
    graphics_->Restore(states_.back());
    states_.pop_back();
}

void GdiplusDrawContext::clipRect(const Rect& rect) {
    // Intersect mode narrows the current clip, so nested clips only shrink until a restore.
    graphics_->SetClip(Gdiplus::Rect(rect.left, rect.top, rect.width(), rect.height()),
                       Gdiplus::CombineModeIntersect);
}

void GdiplusDrawContext::fillRect(const Rect& rect, Color color) {
    Gdiplus::SolidBrush brush(toGdiplus(color));
    graphics_->FillRectangle(&brush, toRectF(rect));
}

void GdiplusDrawContext::strokeRect(const Rect& rect, Color color, double lineWidth) {
    // The line lies inside the rectangle, as the cairo backend draws it.
    Gdiplus::Pen pen(toGdiplus(color), static_cast<Gdiplus::REAL>(lineWidth));
    // With a 2-pixel line on a rectangle at x 0 and width 10, the pen centre runs from 1 with
    // width 8, so the stroke covers 0 to 10.
    const auto inset = static_cast<Gdiplus::REAL>(lineWidth / 2);
    graphics_->DrawRectangle(&pen, rect.left + inset, rect.top + inset,
                             rect.width() - static_cast<Gdiplus::REAL>(lineWidth),
                             rect.height() - static_cast<Gdiplus::REAL>(lineWidth));
}

void GdiplusDrawContext::fillRoundedRect(const Rect& rect, double radius, Color color) {
    const auto x = static_cast<Gdiplus::REAL>(rect.left);
    const auto y = static_cast<Gdiplus::REAL>(rect.top);
    const auto w = static_cast<Gdiplus::REAL>(rect.width());
    const auto h = static_cast<Gdiplus::REAL>(rect.height());
    // The radius is limited to half the shorter side: a 20 x 8 rectangle with radius 6 gets radius
    // 4. A radius of zero or less fills a plain rectangle.
    const auto r = static_cast<Gdiplus::REAL>(std::min(radius, std::min<double>(w, h) / 2));
    if (r <= 0) {
        fillRect(rect, color);
        return;
    }
    const Gdiplus::REAL d = 2 * r;
    Gdiplus::GraphicsPath path;
    // Four quarter arcs, clockwise from the top-right corner, are joined by the path's straight
    // edges.
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.AddArc(x, y, d, d, 180, 90);
    path.CloseFigure();
    Gdiplus::SolidBrush brush(toGdiplus(color));
    graphics_->FillPath(&brush, &path);
}

void GdiplusDrawContext::drawBitmap(const Bitmap& bitmap, const Rect& dest, Point source) {
    // No scaling: the part of the picture the size of `dest`, in units; a
    // picture drawn for high-density screens has scale x scale pixels each.
    int width = std::min(dest.width(), bitmap.width() - source.x);
    int height = std::min(dest.height(), bitmap.height() - source.y);
    if (width <= 0 || height <= 0 || source.x < 0 || source.y < 0)
        return;
    // Source coordinates are in the picture's pixels, so units are multiplied by its scale. The
    // destination stays in units and goes through the context's own transform.
    const int s = bitmap.scale();
    graphics_->DrawImage(
        bitmap.image(),
        Gdiplus::RectF(static_cast<Gdiplus::REAL>(dest.left), static_cast<Gdiplus::REAL>(dest.top),
                       static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height)),
        static_cast<Gdiplus::REAL>(source.x * s), static_cast<Gdiplus::REAL>(source.y * s),
        static_cast<Gdiplus::REAL>(width * s), static_cast<Gdiplus::REAL>(height * s),
        Gdiplus::UnitPixel);
}

void GdiplusDrawContext::drawText(const std::string& text, const Rect& rect, const Font& font,
                                  Color color, HAlign align) {
    if (text.empty())
        return;
    auto gdiFont = makeFont(font);
    // The same typographic, no-wrap format with measured trailing spaces is used in textWidth, so
    // a measured width matches the drawn text.
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetAlignment(align == HAlign::kCenter  ? Gdiplus::StringAlignmentCenter
                        : align == HAlign::kRight ? Gdiplus::StringAlignmentFar
                                                  : Gdiplus::StringAlignmentNear);
    // Two pixels of margin at the aligned side, as the cairo backend keeps.
    Gdiplus::RectF box = toRectF(rect);
    // Left alignment moves the box 2 to the right and narrows it by 2. Right alignment only
    // narrows it, leaving 2 at the right edge.
    if (align != HAlign::kCenter) {
        box.Width -= 2;
        if (align == HAlign::kLeft)
            box.X += 2;
    }
    Gdiplus::SolidBrush brush(toGdiplus(color));
    const std::wstring wide = win32::widen(text);
    // The clip is undone by restore, so text cannot spill outside `rect` and later drawing is not
    // clipped.
    save();
    clipRect(rect);
    graphics_->DrawString(wide.c_str(), static_cast<INT>(wide.size()), gdiFont.get(), box, &format,
                          &brush);
    restore();
}

double GdiplusDrawContext::textWidth(const std::string& text, const Font& font) {
    if (text.empty())
        return 0.0;
    auto gdiFont = makeFont(font);
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    const std::wstring wide = win32::widen(text);
    Gdiplus::RectF bounds;
    // Measured from the origin with no layout limit; only the width of the result is used.
    graphics_->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), gdiFont.get(),
                             Gdiplus::PointF(0, 0), &format, &bounds);
    return bounds.Width;
}

} // namespace bz::gui
