// Our rasterizer against the system's GDI: the same calls drawn into our surface and into a
// GDI DIB section, compared pixel by pixel after every call.
//
// Text is left out: our rasterizer has no glyphs of its own (the window system's font engine
// writes them), so there is nothing of ours to judge. gdi_canvas_test.cpp checks the numbers
// against the system's own glyphs.

#include "canvas_corpus.h"
#include "dib.h"
#include "field/field.h"
#include "fuzz/canvas_calls.h"
#include "pictures.h"
#include "platform/backends/win32/gdi_canvas.h"
#include "platform/raster/raster_canvas.h"
#include "platform/system.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

namespace {

using namespace vcl;
using canvas_calls::Call;

// Where two surfaces of one size differ, with pictures of the area around it; "" where they
// do not.
std::string difference(const Surface& ours, const Surface& gdi) {
    Rect box;
    int count = 0;
    Point first;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (ours.pixel(x, y) != gdi.pixel(x, y)) {
                if (count++ == 0)
                    first = {x, y};
                box = box.united({x, y, x + 1, y + 1});
            }
    if (count == 0)
        return {};
    const Rect shown = Rect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}
                           .intersected({first.x - 20, first.y - 20, first.x + 20, first.y + 20})
                           .intersected(ours.bounds());
    std::ostringstream out;
    out << count << " pixels differ within [" << box.left << "," << box.top << " - " << box.right
        << "," << box.bottom << "); at (" << first.x << "," << first.y << ") ours is " << std::hex
        << ours.pixel(first.x, first.y).value << ", GDI's " << gdi.pixel(first.x, first.y).value
        << std::dec << "\nfrom (" << shown.left << "," << shown.top << "), ours | GDI:\n";
    const auto a = pictures::picture(ours, shown);
    const auto b = pictures::picture(gdi, shown);
    for (std::size_t row = 0; row < a.size(); ++row)
        out << "  " << a[row] << " | " << b[row] << "\n";
    return out.str();
}

// A canvas that makes every call on our rasterizer and on GDI, with its own pen, brush and
// font, and compares the two surfaces after each. It keeps the calls up to the first
// difference, and the difference.
class SideBySide final : public TCanvas {
  public:
    SideBySide(int width, int height)
        : surface_(width, height, pictures::Background), dib_(width, height) {
        dib_.fill(pictures::Background);
    }

    void Rectangle(int l, int t, int r, int b) override {
        both("Rectangle", {l, t, r, b}, [=](TCanvas& c) { c.Rectangle(l, t, r, b); });
    }
    void Ellipse(int l, int t, int r, int b) override {
        both("Ellipse", {l, t, r, b}, [=](TCanvas& c) { c.Ellipse(l, t, r, b); });
    }
    void FloodFill(int x, int y, TColor colour, TFillStyle style) override {
        both(style == fsBorder ? "FloodFill fsBorder" : "FloodFill fsSurface", {x, y, colour},
             [=](TCanvas& c) { c.FloodFill(x, y, colour, style); });
    }
    void TextOut(int, int, std::string_view) override {}
    void MoveTo(int x, int y) override {
        TCanvas::MoveTo(x, y);
        both("MoveTo", {x, y}, [=](TCanvas& c) { c.MoveTo(x, y); });
    }
    void LineTo(int x, int y) override {
        SetPenPos({x, y});
        both("LineTo", {x, y}, [=](TCanvas& c) { c.LineTo(x, y); });
    }

    // Both surfaces back to the form's colour, as a Refresh leaves the window.
    void erase() {
        surface_.fill(pictures::Background);
        dib_.fill(pictures::Background);
        log_ << "  (erased)\n";
    }
    // "" while the two agree; else the calls up to the first difference, and the difference.
    [[nodiscard]] const std::string& firstDifference() const { return difference_; }

  private:
    template <class Draw>
    void both(const char* what, std::initializer_list<int> args, const Draw& draw) {
        if (!difference_.empty())
            return;
        log_ << "  " << what << "(";
        for (const int* a = args.begin(); a != args.end(); ++a)
            log_ << (a == args.begin() ? "" : ", ") << *a;
        log_ << ") with a " << (GetBrush().GetStyle() == bsClear ? "clear" : "solid") << " brush "
             << std::hex << GetBrush().GetColor() << std::dec << "\n";
        for (TCanvas* canvas : {static_cast<TCanvas*>(&raster_), static_cast<TCanvas*>(&gdi_)}) {
            canvas->GetBrush() = GetBrush();
            canvas->GetFont() = GetFont();
            draw(*canvas);
        }
        if (std::string d = difference(surface_, dib_.surface()); !d.empty())
            difference_ = "on " + std::to_string(surface_.width()) + " x " +
                          std::to_string(surface_.height()) + ":\n" + log_.str() + d;
    }

    Surface surface_;
    RasterCanvas raster_{surface_};
    Dib dib_;
    GdiCanvas gdi_{dib_.dc()};
    std::ostringstream log_;
    std::string difference_;
};

// The calls GDI can judge, as they are judged. A call with a coordinate beyond GDI's reach is
// left out: GdiCanvas draws nothing for it. An Ellipse is judged at the size the program
// draws, 10 x 10, kept at its top-left corner: at other sizes Wine's GDI and Windows' own draw
// different ellipses, so neither is a reference there.
std::optional<Call> judged(Call call, Point penPos) {
    switch (call.kind) {
    case Call::Rectangle:
        return withinGdi({call.a, call.b, call.c, call.d}) ? std::optional(call) : std::nullopt;
    case Call::Ellipse:
        call.a = std::min(call.a, call.c);
        call.b = std::min(call.b, call.d);
        if (!withinGdi({call.a, call.b, call.a + 10, call.b + 10}))
            return std::nullopt;
        call.c = call.a + 10;
        call.d = call.b + 10;
        return call;
    case Call::FloodFill:
    case Call::TextOut:
        return withinGdi({call.a, call.b}) ? std::optional(call) : std::nullopt;
    case Call::LineTo:
        return withinGdi({penPos.x, penPos.y, call.a, call.b}) ? std::optional(call) : std::nullopt;
    default:
        return call;
    }
}

// Plays one input of the canvas fuzzer on both; "" when they agree throughout.
std::string playFuzzInput(const std::vector<std::uint8_t>& bytes) {
    canvas_calls::Input in(bytes.data(), bytes.size());
    const canvas_calls::Size size = canvas_calls::readSize(in);
    SideBySide both(size.width, size.height);
    for (int n = 0; n < canvas_calls::MaxCalls && !in.empty(); ++n)
        if (const std::optional<Call> call = judged(canvas_calls::readCall(in), both.GetPenPos()))
            canvas_calls::play(*call, both);
    return both.firstDifference();
}

TEST(RasterAgainstGdi, TheFuzzersCorpus) {
    ASSERT_FALSE(canvasCorpus.empty());
    for (const CorpusInput& input : canvasCorpus)
        EXPECT_EQ(playFuzzInput(input.bytes), "") << input.name;
}

// More inputs for the fuzzer's reader, from a fixed generator.
TEST(RasterAgainstGdi, GeneratedInputs) {
    std::mt19937 generator(13);
    for (int n = 0; n < 2000; ++n) {
        std::vector<std::uint8_t> bytes(2 + generator() % 300);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(generator());
        EXPECT_EQ(playFuzzInput(bytes), "") << "input " << n;
    }
}

// Windows' GDI refuses coordinates beyond 27 bits. Wine crashes on this ellipse, and draws
// these two lines across the DIB, where neither runs (our rasterizer draws nothing of them).
TEST(GdiCanvasTest, CallsBeyondGdisReachDrawNothing) {
    Dib dib(40, 30);
    dib.fill(pictures::Background);
    GdiCanvas canvas(dib.dc());
    canvas.Ellipse(-19, 18, 460709663, 12);
    canvas.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    canvas.MoveTo(2097062782, 45);
    canvas.LineTo(-1763869521, 18);
    canvas.MoveTo(144, -315127761);
    canvas.LineTo(-5, 1652590292);
    EXPECT_EQ(pictures::countColour(dib.surface(), pictures::Background), 40 * 30);
    EXPECT_EQ(canvas.GetPenPos(), (Point{-5, 1652590292}));
}

struct BrushState {
    const char* name;
    void (*set)(TBrush&);
    friend void PrintTo(const BrushState& b, std::ostream* os) { *os << b.name; }
};

class EveryBrushState : public ::testing::TestWithParam<BrushState> {};

// Rectangles of every small size and the field's, corners either way round; the program's disc
// across each edge and over a rectangle; fills bounded by the outlines and of one colour.
TEST_P(EveryBrushState, ShapesAndFills) {
    SideBySide both(120, 80);
    GetParam().set(both.GetBrush());
    for (int column = 0; int w : {-3, -1, 0, 1, 2, 3, 15}) {
        for (int row = 0; int h : {-2, 0, 1, 2, 3, 10}) {
            const int x = 2 + 17 * column;
            const int y = 2 + 12 * row++;
            both.Rectangle(x, y, x + w, y + h);
        }
        ++column;
    }
    for (Point p : {Point{-5, 30}, Point{115, 30}, Point{50, -5}, Point{50, 75}, Point{-3, -3},
                    Point{100, 58}})
        both.Ellipse(p.x, p.y, p.x + 10, p.y + 10);
    both.FloodFill(104, 64, clBlack, fsBorder);
    both.FloodFill(105, 56, clWhite, fsSurface);
    both.FloodFill(60, 79, clBtnFace, fsSurface);
    EXPECT_EQ(both.firstDifference(), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Brushes, EveryBrushState,
    ::testing::Values(
        BrushState{"solidWhiteAtStart", [](TBrush&) {}},
        BrushState{"solidBlack", [](TBrush& b) { b.SetColor(clBlack); }},
        // Red, green and blue all different, so that none can stand in for another.
        BrushState{"solidColour", [](TBrush& b) { b.SetColor(0x563412); }},
        BrushState{"solidButtonFace", [](TBrush& b) { b.SetColor(clBtnFace); }},
        BrushState{"clear", [](TBrush& b) { b.SetStyle(bsClear); }},
        BrushState{"clearThenColoured", [](TBrush& b) { b.SetStyle(bsClear); b.SetColor(clWhite); }}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// The form of the field operations: a Refresh erases the window.
class Form final : public TControl {
  public:
    explicit Form(SideBySide& canvas) : canvas_(canvas) {}
    [[nodiscard]] std::string GetText() const override { return "Form1"; }
    void SetText(std::string_view) override {}
    void Refresh() override { canvas_.erase(); }

  private:
    SideBySide& canvas_;
};

struct Press {
    enum Button { Rectangles, Points, Run } button;
    const char* typed = "";
};

struct Presses {
    const char* name;
    std::vector<Press> presses;
    friend void PrintTo(const Presses& p, std::ostream* os) { *os << p.name; }
};

class WholeFields : public ::testing::TestWithParam<Presses> {};

// Rectangles, discs and L-lines where the field operations place them, from the generator's
// first state, on a window of the form's size.
TEST_P(WholeFields, AsThePressesDrawThem) {
    vcl::resetRandom();
    auto state = std::make_unique<field::Field>();
    SideBySide both(792, 573);
    Form form(both);
    std::vector<std::string> log;
    recording::FakeControl entry("entry", log);
    recording::FakeControl verdict("verdict", log);
    for (const Press& press : GetParam().presses) {
        entry.text = press.typed;
        switch (press.button) {
        case Press::Rectangles:
            field::scatterRectangles(*state, form, both, entry, verdict);
            break;
        case Press::Points:
            field::scatterPoints(*state, both, entry, verdict);
            break;
        case Press::Run:
            field::joinPoints(*state, both);
            break;
        }
    }
    EXPECT_EQ(both.firstDifference(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Presses, WholeFields,
    ::testing::Values(
        Presses{"start40Points5Run",
                {{Press::Rectangles, "40"}, {Press::Points, "5"}, {Press::Run}}},
        Presses{"blackRectanglesAfterPoints",
                {{Press::Rectangles, "30"},
                 {Press::Points, "3"},
                 {Press::Run},
                 {Press::Rectangles, "50"},
                 {Press::Points, "5"},
                 {Press::Run}}},
        Presses{"pointsOnAnEmptyField", {{Press::Points, "5"}, {Press::Run}}},
        Presses{
            "secondPointStart",
            {{Press::Rectangles, "45"}, {Press::Points, "2"}, {Press::Points, "4"}, {Press::Run}}},
        Presses{
            "runAfterARejectedCount",
            {{Press::Rectangles, "50"}, {Press::Points, "5"}, {Press::Points, "6"}, {Press::Run}}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
