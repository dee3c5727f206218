// The canvas on GDI where our rasterizer is no reference: the point numbers, whose glyphs the
// system draws, and the device context a call leaves behind.

#include "dib.h"
#include "field/field.h"
#include "pictures.h"
#include "platform/backends/win32/conversions.h"
#include "platform/backends/win32/gdi_canvas.h"
#include "platform/backends/win32/text.h"
#include "platform/system.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// The form of the field operations: a Refresh erases the DIB to the form's colour.
class Form final : public TControl {
  public:
    explicit Form(Dib& dib) : dib_(dib) {}
    [[nodiscard]] std::string GetText() const override { return "Form1"; }
    void SetText(std::string_view) override {}
    void Refresh() override { dib_.fill(pictures::Background); }

  private:
    Dib& dib_;
};

// The ink of a text as the system draws it in a font: black on white, in a DIB of its own.
struct Glyphs {
    Surface ink;
    SIZE cell{};
};
Glyphs glyphsOf(const TFont& font, const std::wstring& text) {
    Dib dib(64, 64);
    dib.fill(pictures::White);
    const HFONT face = createFont(font, NONANTIALIASED_QUALITY);
    const HGDIOBJ old = SelectObject(dib.dc(), face);
    SetBkMode(dib.dc(), TRANSPARENT);
    SetTextColor(dib.dc(), RGB(0, 0, 0));
    TextOutW(dib.dc(), 0, 0, text.data(), static_cast<int>(text.size()));
    Glyphs glyphs{dib.surface(), {}};
    GetTextExtentPoint32W(dib.dc(), text.data(), static_cast<int>(text.size()), &glyphs.cell);
    SelectObject(dib.dc(), old);
    DeleteObject(face);
    return glyphs;
}

// START 40, then START 5: point 1 is numbered with the white brush of a fresh canvas, the later
// points with the black one the discs leave behind, each time made clear for the number. Each
// number's cell, and a pixel round it, must be what lay beneath with the glyph's ink on it in
// the font's colour: a clear brush paints nothing of its own, whatever its colour.
TEST(GdiCanvasText, EachNumberIsItsGlyphOverWhatLayBeneath) {
    vcl::resetRandom();
    field::Field state;
    Dib dib(792, 573);
    dib.fill(pictures::Background);
    GdiCanvas canvas(dib.dc());
    Form form(dib);
    std::vector<std::string> log;
    recording::FakeControl entry("entry", log);
    recording::FakeControl verdict("verdict", log);
    entry.text = "40";
    field::scatterRectangles(state, form, canvas, entry, verdict);
    const Surface beneath = dib.surface();
    entry.text = "5";
    field::scatterPoints(state, canvas, entry, verdict);
    ASSERT_EQ(state.pointCount, 5);
    const Surface drawn = dib.surface();
    const COLORREF text = toColorRef(canvas.GetFont().GetColor());
    const Rgb ink = Rgb::fromRgb(GetRValue(text), GetGValue(text), GetBValue(text));

    auto inADisc = [&](int x, int y) {
        for (int n = 1; n <= state.pointCount; ++n) {
            const Point c = field::cellPixel(state.pointX[n], state.pointY[n]);
            if (x >= c.x - field::DiscRadius && x < c.x + field::DiscRadius &&
                y >= c.y - field::DiscRadius && y < c.y + field::DiscRadius)
                return true;
        }
        return false;
    };
    for (int n = 1; n <= state.pointCount; ++n) {
        const Glyphs glyphs = glyphsOf(canvas.GetFont(), toUtf16(std::to_string(n)));
        ASSERT_GT(glyphs.cell.cx, 0);
        const Point c = field::cellPixel(state.pointX[n], state.pointY[n]);
        const Point cell{c.x + field::NumberOffsetX, c.y + field::NumberOffsetY};
        const Rect around{cell.x - 1, cell.y - 1, cell.x + glyphs.cell.cx + 1,
                          cell.y + glyphs.cell.cy + 1};
        int wrong = 0, inked = 0;
        for (int y = around.top; y < around.bottom; ++y)
            for (int x = around.left; x < around.right; ++x) {
                const int gx = x - cell.x, gy = y - cell.y;
                const bool isInk = gx >= 0 && gy >= 0 && gx < glyphs.ink.width() &&
                                   gy < glyphs.ink.height() &&
                                   glyphs.ink.pixel(gx, gy) == pictures::Black;
                inked += isInk;
                if (!inADisc(x, y))
                    wrong += drawn.pixel(x, y) != (isInk ? ink : beneath.pixel(x, y));
            }
        ASSERT_GT(inked, 4) << "the glyph of " << n << " has no ink";
        std::string shown;
        const auto now = pictures::picture(drawn, around);
        const auto before = pictures::picture(beneath, around);
        for (std::size_t row = 0; row < now.size(); ++row)
            shown += "  " + before[row] + " | " + now[row] + "\n";
        EXPECT_EQ(wrong, 0) << "number " << n << " (a clear " << (n == 1 ? "white" : "black")
                            << " brush) is not its glyph over what lay beneath; " << wrong
                            << " pixels differ. Beneath | drawn:\n"
                            << shown;
    }
}

// What a device context has selected and set, as far as a canvas call touches it.
struct DcState {
    HGDIOBJ pen, brush, font, bitmap;
    int bkMode;
    COLORREF bkColour, textColour;
    UINT textAlign;
    POINT position;

    static DcState of(HDC dc) {
        DcState s{GetCurrentObject(dc, OBJ_PEN),
                  GetCurrentObject(dc, OBJ_BRUSH),
                  GetCurrentObject(dc, OBJ_FONT),
                  GetCurrentObject(dc, OBJ_BITMAP),
                  GetBkMode(dc),
                  GetBkColor(dc),
                  GetTextColor(dc),
                  GetTextAlign(dc),
                  {}};
        GetCurrentPositionEx(dc, &s.position);
        return s;
    }
    // What differs from another state, in words; "" when nothing does.
    [[nodiscard]] std::string differences(const DcState& o) const {
        std::string d;
        auto note = [&](bool differs, const char* what) {
            if (differs)
                d += d.empty() ? what : std::string(", ") + what;
        };
        note(pen != o.pen, "the pen");
        note(brush != o.brush, "the brush");
        note(font != o.font, "the font");
        note(bitmap != o.bitmap, "the bitmap");
        note(bkMode != o.bkMode, "the background mode");
        note(bkColour != o.bkColour, "the background colour");
        note(textColour != o.textColour, "the text colour");
        note(textAlign != o.textAlign, "the text alignment");
        note(position.x != o.position.x || position.y != o.position.y, "the current position");
        return d;
    }
};

struct CanvasCall {
    const char* name;
    std::function<void(TCanvas&)> make;
};

// A canvas on a DC it was given leaves the DC as it found it after every kind of call, in each
// brush state, so that whoever owns the DC draws on with its own objects, and none of the
// canvas's is selected there when the canvas deletes them.
TEST(GdiCanvasDc, EveryCallLeavesTheDcAsItFoundIt) {
    const CanvasCall calls[] = {
        {"Rectangle", [](TCanvas& c) { c.Rectangle(2, 2, 20, 12); }},
        {"Ellipse", [](TCanvas& c) { c.Ellipse(30, 2, 40, 12); }},
        {"FloodFill", [](TCanvas& c) { c.FloodFill(35, 7, clBlack, fsBorder); }},
        {"TextOut", [](TCanvas& c) { c.TextOut(5, 20, "5"); }},
        {"LineTo",
         [](TCanvas& c) {
             c.MoveTo(1, 40);
             c.LineTo(50, 40);
         }},
    };
    Dib dib(64, 64);
    dib.fill(pictures::Background);
    // The owner's own settings, none of them the defaults nor the canvas's.
    const HPEN ownPen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    const HBRUSH ownBrush = CreateSolidBrush(RGB(4, 5, 6));
    const HFONT ownFont = createFont(TFont("MS Sans Serif", -20, clBlack));
    SelectObject(dib.dc(), ownPen);
    SelectObject(dib.dc(), ownBrush);
    SelectObject(dib.dc(), ownFont);
    SetBkMode(dib.dc(), OPAQUE);
    SetBkColor(dib.dc(), RGB(7, 8, 9));
    SetTextColor(dib.dc(), RGB(10, 11, 12));
    SetTextAlign(dib.dc(), TA_BASELINE | TA_RIGHT);
    MoveToEx(dib.dc(), 60, 60, nullptr);
    const DcState found = DcState::of(dib.dc());
    {
        GdiCanvas canvas(dib.dc());
        for (const char* brush : {"solid white", "solid black", "clear"}) {
            if (brush == std::string("solid black"))
                canvas.GetBrush().SetColor(clBlack);
            if (brush == std::string("clear"))
                canvas.GetBrush().SetStyle(bsClear);
            for (const CanvasCall& call : calls) {
                call.make(canvas);
                EXPECT_EQ(DcState::of(dib.dc()).differences(found), "")
                    << call.name << " with a " << brush << " brush left these changed";
            }
        }
    }
    EXPECT_EQ(DcState::of(dib.dc()).differences(found), "") << "once the canvas is gone";
    SelectObject(dib.dc(), GetStockObject(BLACK_PEN));
    SelectObject(dib.dc(), GetStockObject(WHITE_BRUSH));
    SelectObject(dib.dc(), GetStockObject(SYSTEM_FONT));
    for (HGDIOBJ own : {static_cast<HGDIOBJ>(ownPen), static_cast<HGDIOBJ>(ownBrush),
                        static_cast<HGDIOBJ>(ownFont)})
        DeleteObject(own);
}

} // namespace
