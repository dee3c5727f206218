#pragma once

#include "surface.h"

#include <cstdint>
#include <span>

namespace vcl {

// How much of each pixel of an area a text's glyphs cover, from 0 (none of it) to 255 (all of
// it), a byte a pixel, rows top to bottom: what a window system that draws text only smoothed
// hands the rasterizer.
struct Coverage {
    Rect area;                           // Where the map lies on the surface.
    std::span<const std::uint8_t> alpha; // area.width() * area.height() bytes.
};

// Puts the glyphs' ink into the surface as the classic canvas draws unsmoothed text: each pixel
// covered by half or more takes the colour, in full, and no other pixel changes. Returns the part
// of the map's area on the surface: the pixels it may have changed. A map shorter than its area
// puts nothing.
Rect inkCoverage(Surface& surface, const Coverage& coverage, Rgb colour);

} // namespace vcl
