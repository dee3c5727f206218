#pragma once

// The text of the Qt backend: the installed faces that stand in for the program's fonts, and
// the canvas's text, drawn by Qt into the surface's own pixels.

#include "platform/raster/raster_canvas.h"

#include <QFont>

namespace vcl {

// The Qt font a TFont is shown and drawn in: pure colour, no smoothing, as the classic canvas
// draws its text.
[[nodiscard]] QFont toQFont(const TFont& font);

class QtTextPainter final : public TextPainter {
  public:
    [[nodiscard]] Point cell(std::string_view text, const TFont& font) override;
    Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font) override;
};

} // namespace vcl
