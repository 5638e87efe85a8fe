/*
 * Loads pictures through GDI+ for the Windows backend. PNG bytes from a memory stream, or a file
 * read by path, are copied into a new 32-bit premultiplied bitmap that the Bitmap owns and
 * deletes. A scale above 1 marks a high-density picture whose size in units is its pixel size
 * divided by the scale. appendPng stacks another PNG below the current picture and drops the
 * cached drawn bounds. scanDrawnBounds hands the locked pixels and the frame height in pixels to
 * DrawnBounds and returns its result in units.
 */
#include "gui/Bitmap.h"

#include "gui/DrawnBounds.h"

#include "gui/win32/Gdiplus.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace bz::gui {

namespace {

// A copy of `source` in premultiplied ARGB that owns its pixels (a picture
// decoded from a stream needs the stream for its whole life otherwise).
Gdiplus::Bitmap* ownedCopy(Gdiplus::Bitmap& source, const std::string& what) {
    // A failed decode or a zero width throws, naming `what` in the message.
    if (source.GetLastStatus() != Gdiplus::Ok || source.GetWidth() == 0)
        throw std::runtime_error("Cannot read the picture " + what);
    const INT width = static_cast<INT>(source.GetWidth());
    const INT height = static_cast<INT>(source.GetHeight());
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok)
        throw std::runtime_error("Cannot hold the picture " + what);
    {
        Gdiplus::Graphics graphics(copy.get());
        // Source copy writes the pixels, alpha included, rather than blending them over the empty
        // copy.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(&source, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                           Gdiplus::UnitPixel);
    }
    // The caller takes ownership of the returned picture.
    return copy.release();
}

// Decodes PNG bytes into a picture that owns its pixels.
Gdiplus::Bitmap* decodePng(const unsigned char* data, std::size_t size, const std::string& what) {
    win32::startGdiplus();
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (stream == nullptr)
        throw std::runtime_error("Cannot read the picture " + what);
    Gdiplus::Bitmap* image = nullptr;
    try {
        Gdiplus::Bitmap decoded(stream);
        image = ownedCopy(decoded, what);
    } catch (...) {
        stream->Release();
        throw;
    }
    stream->Release();
    return image;
}

} // namespace

BitmapPtr Bitmap::fromPng(const unsigned char* data, std::size_t size, const std::string& what,
                          int scale) {
    return BitmapPtr(new Bitmap(decodePng(data, size, what), scale));
}

BitmapPtr Bitmap::fromPngFile(const std::string& path) {
    win32::startGdiplus();
    Gdiplus::Bitmap decoded(win32::widen(path).c_str());
    return BitmapPtr(new Bitmap(ownedCopy(decoded, path)));
}

// A scale of 0 or below counts as 1; with scale 2, a 200 x 400 pixel picture is 100 x 200 units.
Bitmap::Bitmap(Gdiplus::Bitmap* image, int scale)
    : image_(image), scale_(scale > 1 ? scale : 1),
      width_(static_cast<int>(image->GetWidth()) / scale_),
      height_(static_cast<int>(image->GetHeight()) / scale_) {}

Bitmap::~Bitmap() {
    delete image_;
}

void Bitmap::appendPng(const unsigned char* data, std::size_t size, const std::string& what) {
    // One taller picture: the parts stacked, as the frames continue.
    std::unique_ptr<Gdiplus::Bitmap> part(decodePng(data, size, what));
    const INT width = static_cast<INT>(image_->GetWidth());
    // The new part starts on the first row below the current picture and is drawn at the current
    // width.
    const INT top = static_cast<INT>(image_->GetHeight());
    const INT rows = static_cast<INT>(part->GetHeight());
    auto joined = std::make_unique<Gdiplus::Bitmap>(width, top + rows, PixelFormat32bppPARGB);
    if (joined->GetLastStatus() != Gdiplus::Ok)
        throw std::runtime_error("Cannot hold the picture " + what);
    {
        Gdiplus::Graphics graphics(joined.get());
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(image_, Gdiplus::Rect(0, 0, width, top), 0, 0, width, top,
                           Gdiplus::UnitPixel);
        graphics.DrawImage(part.get(), Gdiplus::Rect(0, top, width, rows), 0, 0, width, rows,
                           Gdiplus::UnitPixel);
    }
    delete image_;
    image_ = joined.release();
    // The height in units grows by the part's rows divided by the scale: 60 rows at scale 2 add
    // 30.
    height_ += rows / scale_;
    std::lock_guard<std::mutex> lock(boundsMutex_);
    // Cached drawn bounds describe the old picture, so they are dropped under their mutex.
    drawnBounds_.clear();
}

Rect Bitmap::scanDrawnBounds(int frameHeight) const {
    const int pixelFrame = frameHeight * scale_;
    Gdiplus::BitmapData pixels;
    Gdiplus::Rect all(0, 0, static_cast<INT>(image_->GetWidth()),
                      static_cast<INT>(image_->GetHeight()));
    if (pixelFrame <= 0 || image_->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                                            &pixels) != Gdiplus::Ok)
        return Rect{0, 0, width_, frameHeight};
    // The width here is in pixels, limited to the locked width; inUnits converts the result back
    // by the scale.
    DrawnBounds found(std::min(width_ * scale_, static_cast<int>(pixels.Width)), pixelFrame);
    found.addRows(static_cast<const unsigned char*>(pixels.Scan0), pixels.Stride,
                  static_cast<int>(pixels.Height), 0);
    image_->UnlockBits(&pixels);
    return found.inUnits(scale_);
}

} // namespace bz::gui
