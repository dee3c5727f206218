#pragma once

#include "platform/raster/raster_canvas.h"

namespace vcl {

// Text for a canvas, drawn by Qt into the surface's own pixels: pure colour, no smoothing,
// as the classic canvas does it.
class QtTextPainter final : public TextPainter {
  public:
    Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font,
               const TBrush& brush) override;
};

} // namespace vcl
