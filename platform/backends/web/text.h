#pragma once

// The text of the web backend: the page's faces that stand in for the program's fonts, and the
// canvas's text, whose glyphs' coverage the browser gives and the rasterizer inks into the
// surface in pure colour, as the classic canvas draws it.

#include "platform/raster/raster_canvas.h"

#include <string>

namespace vcl {

// The font families the page is asked for in place of a face the program names.
[[nodiscard]] std::string familiesFor(const std::string& name);

// What a text measures in the font on the page: its advance and the font's line height.
[[nodiscard]] Point measured(std::string_view text, const TFont& font);

class WebTextPainter final : public TextPainter {
  public:
    [[nodiscard]] Point cell(std::string_view text, const TFont& font) override;
    Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font) override;
};

} // namespace vcl
