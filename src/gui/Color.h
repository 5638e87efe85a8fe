/*
 * Holds one colour as 8-bit channels; a default Color is opaque black.
 */
#pragma once
// 8-bit RGBA colour.
#include <cstdint>

namespace bz::gui {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace bz::gui
