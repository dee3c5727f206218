#pragma once

#include "graphics.h"
#include "surface.h"

#include <functional>
#include <string_view>

namespace vcl {

// Turns text into pixels for a canvas. The window system supplies one; without it a
// canvas draws no text.
class TextPainter {
  public:
    virtual ~TextPainter() = default;
    // Writes the text with the top-left corner of its cell at the given point and returns
    // the pixels it may have changed. With a solid brush the cell is filled first.
    virtual Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont& font,
                       const TBrush& brush) = 0;
};

// Draws on a surface with a pen (the outline, 1 px), a brush (insides and fills) and a font.
// All rectangles are given as left, top, right, bottom with right and bottom outside, as the
// calls have always been made. Every call is clipped to the surface.
class TCanvas {
  public:
    explicit TCanvas(Surface& surface, TextPainter* textPainter = nullptr)
        : surface_(surface), textPainter_(textPainter) {}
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
    virtual void Rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in the box, outlined with the pen and filled with the brush.
    virtual void Ellipse(int left, int top, int right, int bottom);
    // Paints with the brush the 4-connected region holding (x, y): with fsBorder the region
    // bounded by the colour, with fsSurface the region of that colour.
    virtual void FloodFill(int x, int y, TColor colour, TFillStyle style);
    virtual void TextOut(int x, int y, std::string_view text);
    virtual void MoveTo(int x, int y);
    // A line from the pen position to (x, y) that leaves the end pixel out; the end becomes the
    // new pen position.
    virtual void LineTo(int x, int y);

    // Told of every area a call has changed, so the window can show it.
    std::function<void(Rect)> onChanged;

  private:
    void changed(Rect area);

    Surface& surface_;
    TextPainter* textPainter_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    Point penPos_;
};

} // namespace vcl
