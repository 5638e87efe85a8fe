/*
 * Backs Surface on Windows with a premultiplied 32-bit ARGB GDI+ bitmap of width×scale by
 * height×scale pixels. The bitmap starts fully transparent and supports reading pixels and writing
 * PNG files.
 */
#include "gui/Surface.h"

#include "gui/win32/Gdiplus.h"

#include <stdexcept>

namespace bz::gui {

Surface::Surface(int width, int height, int scale)
    : image_(nullptr), width_(width), height_(height), scale_(scale > 1 ? scale : 1) {
    win32::startGdiplus();
    image_ = new Gdiplus::Bitmap(width * scale_, height * scale_, PixelFormat32bppPARGB);
    // The bitmap is deleted here because a constructor that throws never runs the destructor.
    if (image_->GetLastStatus() != Gdiplus::Ok) {
        delete image_;
        throw std::runtime_error("Cannot create an off-screen picture");
    }
    Gdiplus::Graphics graphics(image_);
    graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
}

Surface::~Surface() {
    delete image_;
}

Color Surface::pixel(int x, int y) const {
    // x and y are pixels, not units. Anything outside the bitmap reads as transparent black.
    if (x < 0 || y < 0 || x >= width_ * scale_ || y >= height_ * scale_)
        return {0, 0, 0, 0};
    Gdiplus::Color c;
    if (image_->GetPixel(x, y, &c) != Gdiplus::Ok)
        return {0, 0, 0, 0};
    return {c.GetR(), c.GetG(), c.GetB(), c.GetA()};
}

bool Surface::writePng(const std::string& path) const {
    CLSID png;
    // If no PNG encoder is found, the result is false.
    if (!win32::encoderClsid(L"image/png", png))
        return false;
    return image_->Save(win32::widen(path).c_str(), &png, nullptr) == Gdiplus::Ok;
}

} // namespace bz::gui
