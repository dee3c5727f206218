#pragma once

#include "graphics.h"

#include <string_view>

namespace vcl {

// Draws on a window's client area with a pen (the outline, 1 px), a brush (insides and fills)
// and a font. The tools keep plain state that each call reads when it draws; the window system
// beneath decides how the pixels get there. All rectangles are given as left, top, right,
// bottom with right and bottom outside, as the calls have always been made, and every call is
// clipped to the drawing area.
class TCanvas {
  public:
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    [[nodiscard]] TPen& GetPen() { return pen_; }
    [[nodiscard]] TBrush& GetBrush() { return brush_; }
    [[nodiscard]] TFont& GetFont() { return font_; }
    [[nodiscard]] const TBrush& GetBrush() const { return brush_; }
    [[nodiscard]] const TFont& GetFont() const { return font_; }
    [[nodiscard]] Point GetPenPos() const { return penPos_; }

    // Outline with the pen on the box's edge pixels, the inside with the brush.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The ellipse inscribed in the box, outlined with the pen and filled with the brush.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Paints with the brush the 4-connected region holding (x, y): with fsBorder the region
    // bounded by the colour, with fsSurface the region of that colour. A clear brush paints
    // nothing.
    virtual void FloodFill(int x, int y, TColor colour, TFillStyle style) = 0;
    // Writes the text in the font with the top-left corner of its cell at (x, y). A solid brush
    // fills the cell first; a clear one leaves everything but the glyphs' ink untouched.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // A line from the pen position to (x, y) that leaves the end pixel out; the end becomes the
    // new pen position.
    virtual void LineTo(int x, int y) = 0;

  protected:
    TCanvas() = default;
    void SetPenPos(Point p) { penPos_ = p; }

  private:
    TPen pen_;
    TBrush brush_;
    TFont font_;
    Point penPos_;
};

} // namespace vcl
