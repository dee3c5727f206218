#include "coverage.h"

namespace vcl {

Rect inkCoverage(Surface& surface, const Coverage& coverage, Rgb colour) {
    const Rect area = coverage.area;
    if (area.isEmpty() || coverage.alpha.size() < static_cast<std::size_t>(area.width()) *
                                                      static_cast<std::size_t>(area.height()))
        return {};
    const Rect shown = area.intersected(surface.bounds());
    if (shown.isEmpty())
        return {};
    // Half covered or more, as the classic canvas's unsmoothed glyphs take a pixel.
    constexpr std::uint8_t half = 128;
    for (int y = shown.top; y < shown.bottom; ++y) {
        const std::size_t row =
            static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.width());
        for (int x = shown.left; x < shown.right; ++x)
            if (coverage.alpha[row + static_cast<std::size_t>(x - area.left)] >= half)
                surface.setPixel(x, y, colour);
    }
    return shown;
}

} // namespace vcl
