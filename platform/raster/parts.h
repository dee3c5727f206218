#pragma once

#include "platform/geometry.h"
#include "platform/raster/surface.h"

#include <cstddef>
#include <vector>

namespace vcl {

// The parts of a surface a press changed, joined where one copy of the box about two parts
// costs less than two copies: a copy costs its area in pixels, and each copy costs copyCost
// pixels more for the call itself. The parts come back in no particular order; together they
// cover every pixel the given parts cover.
[[nodiscard]] std::vector<Rect> fewerParts(std::vector<Rect> parts, long long copyCost);

// A rectangle of a surface whose pixels are all one colour.
struct Fill {
    Rect area;
    Rgb colour;

    constexpr bool operator==(const Fill&) const = default;
};

// A part of the surface as one-colour rectangles that cover each of its pixels (clipped to the
// surface) exactly once: each row's runs of one colour, a run stacked onto the one above where
// both span the same columns in the same colour. A rectangle's outline about its inside takes
// 5. They go at the end of fills, and true comes back; a part that takes more than mostFills
// leaves fills as it was and gives false: a browser shows a few rectangles of one colour faster
// than it copies their pixels, but not many.
bool appendFills(const Surface& surface, Rect part, std::size_t mostFills,
                 std::vector<Fill>& fills);

// Whether a part is worth giving to appendFills: not when one of its corners (clipped to the
// surface) still shows the colour the field was erased to. A shape that leaves its box's corners
// alone (a disc, a number) is round or lettered, never a few rectangles of one colour, and its
// scan would only fail; a rectangle's outline, or a line a pixel wide, reaches every corner.
[[nodiscard]] bool worthFilling(const Surface& surface, Rect part, Rgb erased);

} // namespace vcl
