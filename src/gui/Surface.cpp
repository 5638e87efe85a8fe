/*
 * Wraps a Cairo image surface of width times scale by height times scale pixels whose device scale
 * lets drawing use units; pixel reads premultiplied ARGB memory and converts it.
 */
#include "gui/Surface.h"

#include <cairo.h>

#include <cstdint>
#include <stdexcept>

namespace bz::gui {

Surface::Surface(int width, int height, int scale)
    : surface_(nullptr), width_(width), height_(height), scale_(scale > 1 ? scale : 1) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale_, height * scale_);
    // Cairo reports failure through the surface status, not a null pointer, so the failed surface
    // is destroyed before throwing.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        throw std::runtime_error("Cannot create an off-screen picture");
    }
    cairo_surface_set_device_scale(surface_, scale_, scale_);
}

Surface::~Surface() {
    cairo_surface_destroy(surface_);
}

Color Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ * scale_ || y >= height_ * scale_)
        return {0, 0, 0, 0};
    // Pending drawing must reach memory before it is read.
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    std::uint8_t a = argb >> 24;
    auto unmultiply = [a](std::uint32_t c) -> std::uint8_t {
        // Rounds to nearest: alpha 128 with stored 64 gives (16320 + 64) / 128 = 128.
        return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);
    };
    return {unmultiply((argb >> 16) & 0xFF), unmultiply((argb >> 8) & 0xFF),
            unmultiply(argb & 0xFF), a};
}

bool Surface::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace bz::gui
