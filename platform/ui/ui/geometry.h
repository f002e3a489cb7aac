// Points, sizes, rectangles and colours of the window system. Rectangles are
// half-open: `right` and `bottom` lie just outside, as window rectangles do.
#pragma once

#include <cstdint>

namespace ui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect fromSize(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Size size() const { return {width(), height()}; }
    Point topLeft() const { return {left, top}; }
    Point center() const { return {left + width() / 2, top + height() / 2}; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    Rect intersect(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
           right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    if (r.isEmpty()) return {};
    return r;
}

// An opaque or transparent colour. `fromRgb(0xRRGGBB)` reads the way colours
// are written in the dialogs (0xFFFFFF white, 0xC0C0C0 light grey).
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    static constexpr Color fromRgb(uint32_t rgb) {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    }
    constexpr uint32_t rgb() const { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    // 0xAARRGGBB, the pixel layout of `Bitmap`.
    constexpr uint32_t argb() const { return uint32_t(a) << 24 | rgb(); }
    static constexpr Color fromArgb(uint32_t v) {
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace ui
