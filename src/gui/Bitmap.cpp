#include "gui/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace bz::gui {

namespace {

struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->size - reader->position < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

BitmapPtr checked(cairo_surface_t* surface, const std::string& what) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::string reason = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        throw std::runtime_error("Cannot read the picture " + what + ": " + reason);
    }
    return BitmapPtr(new Bitmap(surface));
}

} // namespace

BitmapPtr Bitmap::fromPng(const unsigned char* data, std::size_t size, const std::string& what) {
    PngReader reader{data, size, 0};
    return checked(cairo_image_surface_create_from_png_stream(readPng, &reader), what);
}

BitmapPtr Bitmap::fromPngFile(const std::string& path) {
    return checked(cairo_image_surface_create_from_png(path.c_str()), path);
}

Bitmap::Bitmap(cairo_surface_t* surface)
    : surface_(surface), width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)) {}

Bitmap::~Bitmap() { cairo_surface_destroy(surface_); }

Rect Bitmap::drawnBounds(int frameHeight) const {
    if (frameHeight <= 0 || frameHeight > height_)
        frameHeight = height_;
    std::lock_guard<std::mutex> lock(boundsMutex_);
    auto known = drawnBounds_.find(frameHeight);
    if (known != drawnBounds_.end())
        return known->second;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const bool alpha = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32;
    Rect bounds{width_, frameHeight, 0, 0};
    if (!alpha || data == nullptr) {
        bounds = Rect{0, 0, width_, frameHeight};
    } else {
        constexpr std::uint32_t kDrawn = 0x40u << 24;
        for (int y = 0; y < height_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            const int frameY = y % frameHeight;
            for (int x = 0; x < width_; ++x) {
                if ((row[x] & 0xFF000000u) < kDrawn)
                    continue;
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.top = std::min(bounds.top, frameY);
                bounds.bottom = std::max(bounds.bottom, frameY + 1);
            }
        }
        if (bounds.isEmpty())
            bounds = Rect{};
    }
    drawnBounds_[frameHeight] = bounds;
    return bounds;
}

} // namespace bz::gui
