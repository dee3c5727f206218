#pragma once

#include <algorithm>
#include <cstdint>

namespace vcl {

struct Point {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Point&) const = default;
};

// A pixel rectangle. Right and bottom are outside: the rectangle covers
// x = left .. right - 1 and y = top .. bottom - 1.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] constexpr int width() const { return right - left; }
    [[nodiscard]] constexpr int height() const { return bottom - top; }
    [[nodiscard]] constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    [[nodiscard]] constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    [[nodiscard]] constexpr Rect intersected(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    [[nodiscard]] constexpr Rect united(const Rect& o) const {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

// An opaque colour as the surface stores it: 0xFFRRGGBB.
struct Rgb {
    std::uint32_t value = 0xFF000000;

    [[nodiscard]] static constexpr Rgb fromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Rgb{0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b};
    }
    [[nodiscard]] constexpr std::uint8_t red() const { return (value >> 16) & 0xFF; }
    [[nodiscard]] constexpr std::uint8_t green() const { return (value >> 8) & 0xFF; }
    [[nodiscard]] constexpr std::uint8_t blue() const { return value & 0xFF; }

    constexpr bool operator==(const Rgb&) const = default;
};

} // namespace vcl
