#pragma once
// Mouse buttons and modifier keys, as one bit set.
#include <cstdint>

namespace bz::gui {

using Buttons = std::uint32_t;

constexpr Buttons kLButton = 1u << 0;
constexpr Buttons kMButton = 1u << 1;
constexpr Buttons kRButton = 1u << 2;
constexpr Buttons kShift = 1u << 3;
constexpr Buttons kControl = 1u << 4;
constexpr Buttons kAlt = 1u << 5;
constexpr Buttons kDoubleClick = 1u << 6;

// What a view did with a mouse press or move.
enum class MouseResult {
    kNotHandled,
    kHandled, // the view keeps receiving moves and the release
    kDone,    // handled; the gesture ends here (no moves, no release)
};

} // namespace bz::gui
