// The fonts in the browser, and the canvas's text drawn by the browser.

#include "text.h"

#include "number_glyphs.h"
#include "page.h"

#include "platform/raster/colour.h"
#include "platform/raster/coverage.h"

#include <cstdlib>
#include <memory>

namespace vcl {

// The page ships its own two faces (made by scripts/make-web-fonts.py), so that no glyph ever
// depends on what the machine has: the Kai face for the captions, and a subset of Liberation
// Sans, renamed, for everything else. Each stands behind the other.
std::string familiesFor(const std::string& name) {
    if (name == KaiFace)
        return "\"Scatter Kai\", \"Scatter Sans\", sans-serif";
    if (name == SansFace)
        return "\"Scatter Sans\", \"Scatter Kai\", sans-serif";
    std::string quoted;
    for (char c : name)
        if (c != '"' && c != '\\' && c != ';')
            quoted += c;
    return "\"" + quoted + "\", \"Scatter Sans\", \"Scatter Kai\", sans-serif";
}

Point measured(std::string_view text, const TFont& font) {
    Point size;
    scatter_page_measure(familiesFor(font.GetName()).c_str(), font.pixelSize(),
                         std::string(text).c_str(), &size.x, &size.y);
    return size;
}

Point WebTextPainter::cell(std::string_view text, const TFont& font) {
    if (const DrawnText* number = drawnNumber(text, font.GetName(), font.pixelSize()))
        return number->cell;
    return measured(text, font);
}

// The points' numbers go in as the Linux build draws them. Any other text the browser draws
// smoothed and says how much each pixel is covered; the rasterizer turns that into the classic
// canvas's pure-colour ink on the surface.
Rect WebTextPainter::paint(Surface& surface, Point topLeft, std::string_view text,
                           const TFont& font) {
    Rect box;
    std::span<const std::uint8_t> alpha;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> drawnByBrowser(nullptr, &std::free);
    if (const DrawnText* number = drawnNumber(text, font.GetName(), font.pixelSize())) {
        box = number->ink;
        alpha = number->coverage;
    } else {
        drawnByBrowser.reset(scatter_page_text_coverage(
            std::string(text).c_str(), familiesFor(font.GetName()).c_str(), font.pixelSize(),
            &box.left, &box.top, &box.right, &box.bottom));
        if (drawnByBrowser && !box.isEmpty())
            alpha = {drawnByBrowser.get(), static_cast<std::size_t>(box.width()) *
                                               static_cast<std::size_t>(box.height())};
    }
    return inkCoverage(
        surface,
        {{topLeft.x + box.left, topLeft.y + box.top, topLeft.x + box.right, topLeft.y + box.bottom},
         alpha},
        colorToRgb(font.GetColor()));
}

} // namespace vcl
