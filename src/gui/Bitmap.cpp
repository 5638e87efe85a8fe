#include "gui/Bitmap.h"

#include <cairo.h>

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

} // namespace bz::gui
