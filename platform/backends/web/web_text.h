#pragma once

#include "platform/raster/raster_canvas.h"

namespace vcl {

// Text for a canvas, drawn by the browser and written into the surface in pure colour, as the
// classic canvas does it.
class WebTextPainter final : public TextPainter {
  public:
    Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font,
               const TBrush& brush) override;
};

} // namespace vcl
