/*
 * Value types for view layout: Rect keeps its four edges instead of a size, so emptiness, hit
 * tests, clipping and merging dirty areas are plain edge comparisons, and an empty result comes
 * back as the all-zero Rect.
 */
#pragma once
// Integer points and rectangles in window pixels (y grows downwards).
#include <algorithm>

namespace bz::gui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Half-open rectangle: [left, right) x [top, bottom).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // fromSize(2, 3, 4, 5) gives left 2, top 3, right 6, bottom 8.
    static Rect fromSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool intersects(const Rect& r) const {
        // An empty rectangle never intersects anything, even when its edges lie inside the other.
        return !isEmpty() && !r.isEmpty() && r.left < right && left < r.right && r.top < bottom &&
               top < r.bottom;
    }
    Rect intersected(const Rect& r) const {
        Rect out{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                 std::min(bottom, r.bottom)};
        // Clipping {0,0,10,10} by {5,5,20,20} gives {5,5,10,10}; disjoint rectangles give Rect{}.
        return out.isEmpty() ? Rect{} : out;
    }
    Rect united(const Rect& r) const {
        // An empty side adds nothing, so uniting a default Rect with another returns the other.
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom)};
    }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace bz::gui
