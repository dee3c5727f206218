#include "graphics.h"

#include <cstdlib>

namespace vcl {

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

Rgb colorToRgb(TColor colour) {
    if (colour < 0) {
        switch (colour & 0xFF) {
        case 0x0F: // button face
            return Rgb::fromRgb(240, 240, 240);
        default: // window text and any other system colour we do not model
            return Rgb::fromRgb(0, 0, 0);
        }
    }
    const auto bgr = static_cast<std::uint32_t>(colour);
    return Rgb::fromRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int TFont::GetSize() const {
    return -mulDiv(height_, 72, PixelsPerInch);
}

void TFont::SetSize(int points) {
    height_ = -mulDiv(points, PixelsPerInch, 72);
}

} // namespace vcl
