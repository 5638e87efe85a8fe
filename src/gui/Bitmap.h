#pragma once
// An immutable picture held in memory, usually a PNG strip whose frames are
// stacked vertically. Shared between the controls that show it.
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <string>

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
    static boost::shared_ptr<Bitmap> fromPng(const unsigned char* data, std::size_t size,
                                             const std::string& what);
    // Reads a PNG file; throws std::runtime_error naming the file. Any thread.
    static boost::shared_ptr<Bitmap> fromPngFile(const std::string& path);
#ifdef _WIN32
    // Takes over a GDI+ picture.
    explicit Bitmap(Gdiplus::Bitmap* image);
#else
    // Takes over an image surface (one reference).
    explicit Bitmap(cairo_surface_t* surface);
#endif
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Height of one frame when the picture holds `frames` frames.
    int frameHeight(int frames) const { return frames > 0 ? height_ / frames : height_; }

#ifdef _WIN32
    Gdiplus::Bitmap* image() const { return image_; }
#else
    cairo_surface_t* surface() const { return surface_; }
#endif

private:
#ifdef _WIN32
    Gdiplus::Bitmap* image_;
#else
    cairo_surface_t* surface_;
#endif
    int width_;
    int height_;
};

using BitmapPtr = boost::shared_ptr<Bitmap>;

} // namespace bz::gui
