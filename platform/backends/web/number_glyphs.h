#pragma once

// The points' numbers as the Linux build draws them into the field: each text's glyphs taken
// from Qt once (tests/number_glyphs.cpp makes number_glyphs.cpp, and the Linux build's
// number-glyphs test makes it again and compares), so that the page draws them pixel for pixel
// as the desktop does, whatever the browser's own text would give.

#include "platform/geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vcl {

struct DrawnText {
    std::string_view text;
    Point cell; // The text's advance and the font's line height.
    Rect ink;   // Where its ink lies, from the top-left corner of its cell.
    // How much of each pixel of that area the glyphs cover, as inkCoverage takes it: 255 where
    // the font's colour goes, 0 elsewhere, rows top to bottom.
    std::span<const std::uint8_t> coverage;
};

// The face and em height the numbers are drawn in, and each number the field draws.
struct NumberGlyphs {
    std::string_view face;
    int pixelSize;
    std::array<DrawnText, 5> texts;
};

extern const NumberGlyphs numberGlyphs;

// The drawn text for a text in a face and size, or nothing where the numbers do not hold it.
// The table holds the numbers 1 to 5 in order, so a text's first character finds its entry.
[[nodiscard]] inline const DrawnText* drawnNumber(std::string_view text, std::string_view face,
                                                  int pixelSize) {
    if (text.empty() || face != numberGlyphs.face || pixelSize != numberGlyphs.pixelSize)
        return nullptr;
    const auto index = static_cast<std::size_t>(static_cast<unsigned char>(text[0]) - '1');
    if (index >= numberGlyphs.texts.size() || numberGlyphs.texts[index].text != text)
        return nullptr;
    return &numberGlyphs.texts[index];
}

} // namespace vcl
