// The canvas on GDI.

#include "gdi_canvas.h"

#include "conversions.h"
#include "text.h"

#include <climits>

namespace vcl {

COLORREF toColorRef(TColor colour) {
    if (colour < 0)
        return GetSysColor(colour & 0xFF);
    return static_cast<COLORREF>(colour) & 0xFFFFFF;
}

// One call's hold on the device context, with the canvas's pen and brush selected. Every
// setting it makes is undone when it ends, so the context is left as it was found and the
// canvas's objects are never selected anywhere when it deletes them.
class GdiCanvas::Drawing {
  public:
    explicit Drawing(GdiCanvas& canvas)
        : window_(canvas.window_), dc_(window_ ? GetDC(window_) : canvas.dc_), saved_(SaveDC(dc_)) {
        SelectObject(dc_, canvas.pen());
        SelectObject(dc_, canvas.brush());
    }
    ~Drawing() {
        RestoreDC(dc_, saved_);
        if (window_)
            ReleaseDC(window_, dc_);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    [[nodiscard]] HDC dc() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
    int saved_;
};

GdiCanvas::~GdiCanvas() {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(objects_.pen), static_cast<HGDIOBJ>(objects_.brush),
                           static_cast<HGDIOBJ>(objects_.font)})
        if (object)
            DeleteObject(object);
}

HPEN GdiCanvas::pen() {
    const TColor colour = GetPen().GetColor();
    if (!objects_.pen || objects_.penColour != colour) {
        if (objects_.pen)
            DeleteObject(objects_.pen);
        objects_.pen = CreatePen(PS_SOLID, 1, toColorRef(colour));
        objects_.penColour = colour;
    }
    return objects_.pen;
}

HBRUSH GdiCanvas::brush() {
    if (GetBrush().GetStyle() == bsClear)
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    const TColor colour = GetBrush().GetColor();
    if (!objects_.brush || objects_.brushColour != colour) {
        if (objects_.brush)
            DeleteObject(objects_.brush);
        objects_.brush = CreateSolidBrush(toColorRef(colour));
        objects_.brushColour = colour;
    }
    return objects_.brush;
}

HFONT GdiCanvas::font() {
    const TFont& wanted = GetFont();
    if (!objects_.font || objects_.fontName != wanted.GetName() ||
        objects_.fontHeight != wanted.GetHeight()) {
        if (objects_.font)
            DeleteObject(objects_.font);
        // Pure colour and no smoothing, as the canvas has always drawn its text.
        objects_.font = createFont(wanted, NONANTIALIASED_QUALITY);
        objects_.fontName = wanted.GetName();
        objects_.fontHeight = wanted.GetHeight();
    }
    return objects_.font;
}

void GdiCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (!withinGdi({left, top, right, bottom}))
        return;
    const Drawing drawing(*this);
    ::Rectangle(drawing.dc(), left, top, right, bottom);
}

void GdiCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (!withinGdi({left, top, right, bottom}))
        return;
    const Drawing drawing(*this);
    ::Ellipse(drawing.dc(), left, top, right, bottom);
}

void GdiCanvas::FloodFill(int x, int y, TColor colour, TFillStyle style) {
    if (!withinGdi({x, y}))
        return;
    const Drawing drawing(*this);
    ExtFloodFill(drawing.dc(), x, y, toColorRef(colour),
                 style == fsBorder ? FLOODFILLBORDER : FLOODFILLSURFACE);
}

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
    if (!withinGdi({x, y}))
        return;
    const std::wstring wide = toUtf16(text);
    const Drawing drawing(*this);
    const HDC dc = drawing.dc();
    SelectObject(dc, font());
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc, toColorRef(GetFont().GetColor()));
    // A solid brush fills the text's cell; a clear one leaves all but the glyphs' ink alone.
    if (GetBrush().GetStyle() == bsClear) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, toColorRef(GetBrush().GetColor()));
    }
    TextOutW(dc, x, y, wide.data(), static_cast<int>(std::min<std::size_t>(wide.size(), INT_MAX)));
}

void GdiCanvas::LineTo(int x, int y) {
    const Point from = GetPenPos();
    SetPenPos({x, y});
    if (!withinGdi({from.x, from.y, x, y}))
        return;
    const Drawing drawing(*this);
    MoveToEx(drawing.dc(), from.x, from.y, nullptr);
    ::LineTo(drawing.dc(), x, y);
}

} // namespace vcl
