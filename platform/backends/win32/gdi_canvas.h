#pragma once

// The canvas of the Win32 backend: the system's GDI draws every call, with a pen, a brush and
// a font that follow the state of the canvas's TPen, TBrush and TFont.

#include "platform/canvas.h"
#include "win32.h"

#include <initializer_list>
#include <string>

namespace vcl {

// GDI's coordinates have 27 bits: Windows refuses a call with one beyond them, and Wine draws
// such a line wrongly or crashes on such an ellipse. The canvas draws nothing for those calls.
inline constexpr int GdiCoordinateLimit = (1 << 27) - 1;
[[nodiscard]] constexpr bool withinGdi(std::initializer_list<int> coordinates) {
    for (int v : coordinates)
        if (v < -GdiCoordinateLimit || v > GdiCoordinateLimit)
            return false;
    return true;
}

// The COLORREF GDI paints a TColor with; system colours take the system's current scheme.
[[nodiscard]] COLORREF toColorRef(TColor colour);

class GdiCanvas : public TCanvas {
  public:
    // Draws on a device context that outlives the canvas: a memory DC, or a window's own DC.
    explicit GdiCanvas(HDC dc) : dc_(dc) {}
    // Draws on the window's client area, with the window's device context fetched for each
    // call and given back after it.
    explicit GdiCanvas(HWND window) : window_(window) {}
    ~GdiCanvas() override;

    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FloodFill(int x, int y, TColor colour, TFillStyle style) override;
    void TextOut(int x, int y, std::string_view text) override;
    void LineTo(int x, int y) override;

  private:
    class Drawing;

    // GDI objects made for one state of a tool, made again when that state changes.
    struct Objects {
        HPEN pen = nullptr;
        TColor penColour = 0;
        HBRUSH brush = nullptr;
        TColor brushColour = 0;
        HFONT font = nullptr;
        std::string fontName;
        int fontHeight = 0;
    };
    HPEN pen();
    HBRUSH brush();
    HFONT font();

    HDC dc_ = nullptr;
    HWND window_ = nullptr;
    Objects objects_;
};

} // namespace vcl
