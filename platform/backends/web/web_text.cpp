#include "native.h"

#include <string>

namespace vcl {

// The page ships its own two faces (made by scripts/make-web-fonts.py), so that no glyph ever
// depends on what the machine has: the Kai face for the captions, and a subset of Liberation
// Sans, renamed, for everything else. Each stands behind the other.
std::string familiesFor(const std::string& name) {
    if (name == "標楷體")
        return "\"Scatter Kai\", \"Scatter Sans\", sans-serif";
    if (name == "MS Sans Serif")
        return "\"Scatter Sans\", \"Scatter Kai\", sans-serif";
    std::string quoted;
    for (char c : name)
        if (c != '"' && c != '\\' && c != ';')
            quoted += c;
    return "\"" + quoted + "\", \"Scatter Sans\", \"Scatter Kai\", sans-serif";
}

Rect WebTextPainter::paint(Surface& surface, Point topLeft, std::string_view text,
                           const TFont& font, const TBrush& brush) {
    const std::string value(text);
    const std::string families = familiesFor(font.GetName());
    const int fill = brush.GetStyle() == bsSolid
                         ? static_cast<int>(colorToRgb(brush.GetColor()).value & 0xFFFFFFu)
                         : -1;
    int changed[4] = {};
    scatter_page_paint_text(surface.data(), surface.width(), surface.height(), topLeft.x, topLeft.y,
                            value.c_str(), families.c_str(), std::max(1, font.pixelSize()),
                            colorToRgb(font.GetColor()).value & 0xFFFFFFu, fill, changed);
    const Rect touched =
        Rect{changed[0], changed[1], changed[2], changed[3]}.intersected(surface.bounds());
    return touched.isEmpty() ? Rect{} : touched;
}

} // namespace vcl
