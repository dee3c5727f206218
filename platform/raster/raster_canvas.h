#pragma once

#include "colour.h"
#include "platform/canvas.h"
#include "surface.h"

#include <functional>
#include <string_view>

namespace vcl {

// Turns text into pixels for a raster canvas. The window system supplies one; without it the
// canvas draws no text. The canvas asks only for text that is not empty, on a surface that is
// not, within 2^24 pixels of it.
class TextPainter {
  public:
    virtual ~TextPainter() = default;
    // The size of the text's cell in the font: its advance, and the font's line height.
    [[nodiscard]] virtual Point cell(std::string_view text, const TFont& font) = 0;
    // Puts the glyphs' ink in the font's colour, with the top-left corner of the text's cell at
    // the given point, and returns the pixels it may have changed. It leaves every other pixel
    // alone: the canvas fills the cell itself.
    virtual Rect paint(Surface& surface, Point topLeft, std::string_view text,
                       const TFont& font) = 0;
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
