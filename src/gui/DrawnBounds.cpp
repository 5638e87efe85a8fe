/*
 * Scans ARGB rows for pixels at least a quarter opaque and folds them into one rectangle per
 * frame, and caches that result per frame height for Bitmap.
 */
#include "gui/DrawnBounds.h"

#include "gui/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace bz::gui {

DrawnBounds::DrawnBounds(int width, int frameHeight)
    : width_(width), frameHeight_(frameHeight), pixels_{width, frameHeight, 0, 0} {}

void DrawnBounds::addRows(const unsigned char* data, int stride, int rows, int firstRow) {
    constexpr std::uint32_t kDrawn = 0x40u << 24;
    if (data == nullptr || frameHeight_ <= 0)
        return;
    for (int y = 0; y < rows; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Every row is folded onto its row within a frame, so all frames share one rectangle.
        const int frameY = (firstRow + y) % frameHeight_;
        for (int x = 0; x < width_; ++x) {
            if ((row[x] & 0xFF000000u) < kDrawn)
                continue;
            pixels_.left = std::min(pixels_.left, x);
            pixels_.right = std::max(pixels_.right, x + 1);
            pixels_.top = std::min(pixels_.top, frameY);
            pixels_.bottom = std::max(pixels_.bottom, frameY + 1);
        }
    }
}

Rect DrawnBounds::inUnits(int scale) const {
    if (pixels_.isEmpty())
        return Rect{};
    // Edges round outward: pixels 3..7 at scale 2 become units 1..4.
    return Rect{pixels_.left / scale, pixels_.top / scale, (pixels_.right + scale - 1) / scale,
                (pixels_.bottom + scale - 1) / scale};
}

// The cache over each backend's scan of the pixels.
Rect Bitmap::drawnBounds(int frameHeight) const {
    // Heights out of range mean the whole picture as one frame; the scan runs with the lock held.
    if (frameHeight <= 0 || frameHeight > height_)
        frameHeight = height_;
    std::lock_guard<std::mutex> lock(boundsMutex_);
    auto known = drawnBounds_.find(frameHeight);
    if (known != drawnBounds_.end())
        return known->second;
    return drawnBounds_[frameHeight] = scanDrawnBounds(frameHeight);
}

} // namespace bz::gui
