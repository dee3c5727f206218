#pragma once

// Surfaces as ASCII art: '#' black, 'w' white, '.' the form's colour, '?' anything else.

#include "platform/raster/surface.h"

#include <ostream>
#include <string>
#include <vector>

namespace pictures {

inline constexpr vcl::Rgb Background = vcl::Rgb::fromRgb(240, 240, 240);
inline constexpr vcl::Rgb Black = vcl::Rgb::fromRgb(0, 0, 0);
inline constexpr vcl::Rgb White = vcl::Rgb::fromRgb(255, 255, 255);

// The classic canvas's Ellipse of a 10 x 10 box with a clear brush, and the same ring filled.
// clang-format off
inline const std::vector<std::string> ring = {"...####...",
                                              "..#....#..",
                                              ".#......#.",
                                              "#........#",
                                              "#........#",
                                              "#........#",
                                              "#........#",
                                              ".#......#.",
                                              "..#....#..",
                                              "...####..."};
inline const std::vector<std::string> disc = {"...####...",
                                              "..######..",
                                              ".########.",
                                              "##########",
                                              "##########",
                                              "##########",
                                              "##########",
                                              ".########.",
                                              "..######..",
                                              "...####..."};
// clang-format on

inline std::vector<std::string> picture(const vcl::Surface& s, vcl::Rect area) {
    std::vector<std::string> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        std::string row;
        for (int x = area.left; x < area.right; ++x) {
            const vcl::Rgb p = s.pixel(x, y);
            row += p == Black ? '#' : p == White ? 'w' : p == Background ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

inline int countColour(const vcl::Surface& s, vcl::Rgb colour) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == colour;
    return n;
}

} // namespace pictures

namespace vcl {
// Readable failures for the value types.
inline void PrintTo(Rgb c, std::ostream* os) {
    *os << std::hex << c.value << std::dec;
}
inline void PrintTo(Point p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "[" << r.left << "," << r.top << " - " << r.right << "," << r.bottom << ")";
}
} // namespace vcl
