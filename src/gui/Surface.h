#pragma once
// An off-screen ARGB picture that views draw into: the window's back buffer,
// and the target of tests that render without a display.
#include "gui/Color.h"

#include <string>

#ifdef _WIN32
namespace Gdiplus {
class Bitmap;
}
#else
typedef struct _cairo_surface cairo_surface_t;
#endif

namespace bz::gui {

class Surface {
  public:
    // Transparent black, `width` x `height` units of `scale` x `scale` pixels
    // each (2 on high-density screens); drawing is in units.
    Surface(int width, int height, int scale = 1);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    // Colour of one pixel (not premultiplied; pixels, not units); transparent
    // outside.
    Color pixel(int x, int y) const;
    // Writes a PNG file; false when it cannot be written.
    bool writePng(const std::string& path) const;

#ifdef _WIN32
    Gdiplus::Bitmap* image() const {
        return image_;
    }
#else
    cairo_surface_t* surface() const {
        return surface_;
    }
#endif

  private:
#ifdef _WIN32
    Gdiplus::Bitmap* image_;
#else
    cairo_surface_t* surface_;
#endif
    int width_;
    int height_;
    int scale_;
};

} // namespace bz::gui
