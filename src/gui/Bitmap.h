#pragma once
// An immutable picture held in memory, usually a PNG strip whose frames are
// stacked vertically. Shared between the controls that show it.
#include "gui/Geometry.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
namespace Gdiplus {
class Bitmap;
}
#else
typedef struct _cairo_surface cairo_surface_t;
#endif

namespace bz::gui {

class Bitmap {
  public:
    // Decodes PNG bytes; throws std::runtime_error naming `what` when they are
    // not a PNG. Any thread.
    // `scale`: pixels per unit (2 for a picture drawn for high-density
    // screens); sizes and drawing are in units either way.
    static boost::shared_ptr<Bitmap> fromPng(const unsigned char* data, std::size_t size,
                                             const std::string& what, int scale = 1);
    // Reads a PNG file; throws std::runtime_error naming the file. Any thread.
    static boost::shared_ptr<Bitmap> fromPngFile(const std::string& path);
#ifdef _WIN32
    // Takes over a GDI+ picture of `scale` pixels per unit.
    explicit Bitmap(Gdiplus::Bitmap* image, int scale = 1);
#else
    // Takes over an image surface (one reference).
    explicit Bitmap(cairo_surface_t* surface, int scale = 1);
    // Appends the frames of another picture of the same width and scale
    // below (a strip too tall for one image). Takes over the surface.
    void appendPart(cairo_surface_t* surface);
#endif
    // Decodes PNG bytes and appends them as a part; throws like fromPng.
    void appendPng(const unsigned char* data, std::size_t size, const std::string& what);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int scale() const {
        return scale_;
    }
    int width() const {
        return width_;
    }
    int height() const {
        return height_;
    }
    // Height of one frame when the picture holds `frames` frames.
    int frameHeight(int frames) const {
        return frames > 0 ? height_ / frames : height_;
    }

    // The part of a frame `frameHeight` high that any frame draws on (pixels
    // at least a quarter opaque), relative to the frame's top-left: where a
    // control showing the picture answers the mouse. Computed once per height.
    // Any thread.
    Rect drawnBounds(int frameHeight) const;

#ifdef _WIN32
    // The whole picture, its parts one below the other, in pixels.
    Gdiplus::Bitmap* image() const {
        return image_;
    }
#else
    cairo_surface_t* surface() const {
        return surface_;
    }
    // The image that holds unit row `y` and the unit row it starts at.
    cairo_surface_t* surfaceAt(int y, int& partTop) const;
#endif

  private:
    // What drawnBounds finds for a height not yet asked for (the scan of
    // the pixels), `frameHeight` within 1..height(). Called with
    // boundsMutex_ held.
    Rect scanDrawnBounds(int frameHeight) const;

    mutable std::mutex boundsMutex_;
    mutable std::map<int, Rect> drawnBounds_;
#ifdef _WIN32
    Gdiplus::Bitmap* image_;
#else
    cairo_surface_t* surface_;
    // Parts below the first: the surface and its height in units.
    std::vector<std::pair<cairo_surface_t*, int>> parts_;
#endif
    int scale_;
    int width_;
    int height_;
};

using BitmapPtr = boost::shared_ptr<Bitmap>;

} // namespace bz::gui
