#include "gui/Bitmap.h"

#include "gui/win32/Gdiplus.h"

#include <shlwapi.h>

#include <memory>
#include <stdexcept>

namespace bz::gui {

namespace {

// A copy of `source` in premultiplied ARGB that owns its pixels (a picture
// decoded from a stream needs the stream for its whole life otherwise).
Gdiplus::Bitmap* ownedCopy(Gdiplus::Bitmap& source, const std::string& what) {
    if (source.GetLastStatus() != Gdiplus::Ok || source.GetWidth() == 0)
        throw std::runtime_error("Cannot read the picture " + what);
    const INT width = static_cast<INT>(source.GetWidth());
    const INT height = static_cast<INT>(source.GetHeight());
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok)
        throw std::runtime_error("Cannot hold the picture " + what);
    {
        Gdiplus::Graphics graphics(copy.get());
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(&source, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                           Gdiplus::UnitPixel);
    }
    return copy.release();
}

} // namespace

BitmapPtr Bitmap::fromPng(const unsigned char* data, std::size_t size, const std::string& what) {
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
    return BitmapPtr(new Bitmap(image));
}

BitmapPtr Bitmap::fromPngFile(const std::string& path) {
    win32::startGdiplus();
    Gdiplus::Bitmap decoded(win32::widen(path).c_str());
    return BitmapPtr(new Bitmap(ownedCopy(decoded, path)));
}

Bitmap::Bitmap(Gdiplus::Bitmap* image)
    : image_(image), width_(static_cast<int>(image->GetWidth())),
      height_(static_cast<int>(image->GetHeight())) {}

Bitmap::~Bitmap() {
    delete image_;
}

} // namespace bz::gui
