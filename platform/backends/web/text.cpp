// The fonts in the browser, and the canvas's text drawn by the browser.

#include "text.h"

#include "page.h"

#include "platform/raster/colour.h"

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
    int size[2] = {};
    scatter_page_measure(familiesFor(font.GetName()).c_str(), font.pixelSize(),
                         std::string(text).c_str(), size);
    return {size[0], size[1]};
}

Point WebTextPainter::cell(std::string_view text, const TFont& font) {
    return measured(text, font);
}

Rect WebTextPainter::paint(Surface& surface, Point topLeft, std::string_view text,
                           const TFont& font) {
    const std::string value(text);
    const std::string families = familiesFor(font.GetName());
    int changed[4] = {};
    scatter_page_paint_text(surface.data(), surface.width(), surface.height(), topLeft.x, topLeft.y,
                            value.c_str(), families.c_str(), font.pixelSize(),
                            colorToRgb(font.GetColor()).value & 0xFFFFFFu, changed);
    const Rect touched =
        Rect{changed[0], changed[1], changed[2], changed[3]}.intersected(surface.bounds());
    return touched.isEmpty() ? Rect{} : touched;
}

} // namespace vcl
