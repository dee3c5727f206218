#pragma once

#include "colour.h"
#include "platform/canvas.h"
#include "surface.h"

#include <functional>
#include <string_view>

namespace vcl {

// Turns text into pixels for a raster canvas. The window system supplies one; without it the
// canvas draws no text.
class TextPainter {
  public:
    virtual ~TextPainter() = default;
    // Writes the text with the top-left corner of its cell at the given point and returns
    // the pixels it may have changed. With a solid brush the cell is filled first. The canvas
    // asks only for text that is not empty, on a surface that is not, within 2^24 pixels of it.
    virtual Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font,
                       const TBrush& brush) = 0;
};

// The canvas drawn by our own rasterizer into a surface, with the classic pixel rules.
class RasterCanvas : public TCanvas {
  public:
    explicit RasterCanvas(Surface& surface, TextPainter* textPainter = nullptr)
        : surface_(surface), textPainter_(textPainter) {}

    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FloodFill(int x, int y, TColor colour, TFillStyle style) override;
    void TextOut(int x, int y, std::string_view text) override;
    void LineTo(int x, int y) override;

    // Told of every area a call has changed, so the window can show it.
    std::function<void(Rect)> onChanged;

  private:
    void changed(Rect area);

    Surface& surface_;
    TextPainter* textPainter_;
};

} // namespace vcl
