/*
 * Decodes PNG data from memory or a file into cairo image surfaces, and keeps a tall strip as a
 * first surface plus parts appended below it. Each surface gets a device scale equal to the
 * bitmap's scale, so sizes, surfaceAt rows and drawing are in units while the pixels stay at full
 * density.
 */
#include "gui/Bitmap.h"

#include "gui/DrawnBounds.h"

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
    // Asking for more bytes than remain fails the whole decode rather than giving a short read.
    if (reader->size - reader->position < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

// cairo reports failure through an error surface rather than null, so the status is checked and
// that surface destroyed before throwing.
BitmapPtr checked(cairo_surface_t* surface, const std::string& what, int scale = 1) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::string reason = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        throw std::runtime_error("Cannot read the picture " + what + ": " + reason);
    }
    return BitmapPtr(new Bitmap(surface, scale));
}

} // namespace

BitmapPtr Bitmap::fromPng(const unsigned char* data, std::size_t size, const std::string& what,
                          int scale) {
    PngReader reader{data, size, 0};
    return checked(cairo_image_surface_create_from_png_stream(readPng, &reader), what, scale);
}

BitmapPtr Bitmap::fromPngFile(const std::string& path) {
    return checked(cairo_image_surface_create_from_png(path.c_str()), path);
}

// Scale 0 or below counts as 1; sizes round down, so 200 x 400 pixels at scale 2 are 100 x 200
// units.
Bitmap::Bitmap(cairo_surface_t* surface, int scale)
    : surface_(surface), scale_(scale > 1 ? scale : 1),
      width_(cairo_image_surface_get_width(surface) / scale_),
      height_(cairo_image_surface_get_height(surface) / scale_) {
    // Drawn in units: a scaled picture covers the same area as its 1x twin.
    cairo_surface_set_device_scale(surface_, scale_, scale_);
}

Bitmap::~Bitmap() {
    cairo_surface_destroy(surface_);
    for (auto& part : parts_)
        cairo_surface_destroy(part.first);
}

void Bitmap::appendPart(cairo_surface_t* surface) {
    cairo_surface_set_device_scale(surface, scale_, scale_);
    int units = cairo_image_surface_get_height(surface) / scale_;
    parts_.emplace_back(surface, units);
    height_ += units;
    // The cached bounds were found for the old height; they are dropped under the same lock
    // drawnBounds uses.
    std::lock_guard<std::mutex> lock(boundsMutex_);
    drawnBounds_.clear();
}

void Bitmap::appendPng(const unsigned char* data, std::size_t size, const std::string& what) {
    BitmapPtr part = fromPng(data, size, what, scale_);
    // The extra reference outlives `part`, whose destructor drops its own when this method
    // returns, leaving appendPart the only holder.
    cairo_surface_t* surface = cairo_surface_reference(part->surface());
    appendPart(surface);
}

// Rows past the last part map to the last part. Example: a 100-unit first surface and two 50-unit
// parts; y 120 gives the first part with partTop 100, y 250 the second with partTop 150.
cairo_surface_t* Bitmap::surfaceAt(int y, int& partTop) const {
    int top = cairo_image_surface_get_height(surface_) / scale_;
    partTop = 0;
    if (y < top || parts_.empty())
        return surface_;
    for (const auto& part : parts_) {
        if (y < top + part.second || &part == &parts_.back()) {
            partTop = top;
            return part.first;
        }
        top += part.second;
    }
    return surface_;
}

Rect Bitmap::scanDrawnBounds(int frameHeight) const {
    std::vector<cairo_surface_t*> images{surface_};
    for (const auto& part : parts_)
        images.push_back(part.first);
    const int pixelWidth = width_ * scale_;
    DrawnBounds found(pixelWidth, frameHeight * scale_);
    bool opaque = false;
    int rowBase = 0;
    for (cairo_surface_t* image : images) {
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int rows = cairo_image_surface_get_height(image);
        // A surface without alpha, or one whose data cannot be read, counts as drawing everywhere,
        // giving the whole frame.
        if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32 || data == nullptr) {
            opaque = true;
            break;
        }
        found.addRows(data, cairo_image_surface_get_stride(image), rows, rowBase);
        rowBase += rows;
    }
    return opaque ? Rect{0, 0, width_, frameHeight} : found.inUnits(scale_);
}

} // namespace bz::gui
