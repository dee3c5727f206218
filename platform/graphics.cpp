#include "graphics.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vcl {

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

int TFont::GetSize() const {
    return -mulDiv(height_, 72, PixelsPerInch);
}

int TFont::pixelSize() const {
    // In 64 bits, so that the most negative height has a size too.
    const long long pixels = std::llabs(static_cast<long long>(height_));
    return static_cast<int>(std::clamp<long long>(pixels, 1, std::numeric_limits<int>::max()));
}

void TFont::SetSize(int points) {
    height_ = -mulDiv(points, PixelsPerInch, 72);
}

} // namespace vcl
