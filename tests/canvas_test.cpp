#include "pictures.h"
#include "platform/raster/coverage.h"
#include "platform/raster/parts.h"
#include "platform/raster/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

using namespace vcl;
using pictures::Black;
using pictures::picture;
using pictures::White;

// A fresh 60 x 60 surface in the form's colour, with a canvas in its start state.
struct CanvasTest : ::testing::Test {
    Surface surface{60, 60, pictures::Background};
    RasterCanvas canvas{surface};
};

TEST_F(CanvasTest, StartsWithBlackPenAndSolidWhiteBrush) {
    EXPECT_EQ(canvas.GetPen().GetColor(), clBlack);
    EXPECT_EQ(canvas.GetBrush().GetStyle(), bsSolid);
    EXPECT_EQ(canvas.GetBrush().GetColor(), clWhite);
}

TEST_F(CanvasTest, SettingTheColourOfAClearBrushMakesItSolid) {
    canvas.GetBrush().SetStyle(bsClear);
    canvas.GetBrush().SetColor(clBlack);
    EXPECT_EQ(canvas.GetBrush().GetStyle(), bsSolid);
    EXPECT_EQ(canvas.GetBrush().GetColor(), clBlack);
}

TEST_F(CanvasTest, FontSizeIsPointsAtNinetySixDpi) {
    canvas.GetFont().SetSize(10);
    EXPECT_EQ(canvas.GetFont().GetHeight(), -13);
    EXPECT_EQ(canvas.GetFont().GetSize(), 10);
    canvas.GetFont().SetSize(12);
    EXPECT_EQ(canvas.GetFont().GetHeight(), -16);
}

// Whichever way the height is given, the font is drawn at least a pixel high.
TEST(Font, ItsPixelSizeIsTheEmHeightAndAtLeastOne) {
    const std::pair<int, int> cases[] = {{-11, 11}, {16, 16}, {0, 1}, {-1, 1}, {INT_MIN, INT_MAX}};
    for (const auto& [height, pixels] : cases)
        EXPECT_EQ(TFont("f", height, clBlack).pixelSize(), pixels) << "height " << height;
}

struct RectangleCase {
    const char* name;
    TBrushStyle style;
    TColor colour;
    std::vector<std::string> expected; // x = 9 .. 16, y = 9 .. 15
};

class RectangleTest : public CanvasTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleTest, RightAndBottomAreOutside) {
    const RectangleCase& c = GetParam();
    canvas.GetBrush().SetColor(c.colour);
    canvas.GetBrush().SetStyle(c.style);
    canvas.Rectangle(10, 10, 16, 15);
    EXPECT_EQ(picture(surface, {9, 9, 17, 16}), c.expected);
}

// The expected pictures stay drawn as pictures.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Brushes, RectangleTest,
                         ::testing::Values(
                             RectangleCase{"white", bsSolid, clWhite,
                                           {"........",
                                            ".######.",
                                            ".#wwww#.",
                                            ".#wwww#.",
                                            ".#wwww#.",
                                            ".######.",
                                            "........"}},
                             RectangleCase{"black", bsSolid, clBlack,
                                           {"........",
                                            ".######.",
                                            ".######.",
                                            ".######.",
                                            ".######.",
                                            ".######.",
                                            "........"}},
                             RectangleCase{"clear", bsClear, clWhite,
                                           {"........",
                                            ".######.",
                                            ".#....#.",
                                            ".#....#.",
                                            ".#....#.",
                                            ".######.",
                                            "........"}}),
                         [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(CanvasTest, RectangleOfTheFieldIsFifteenByTen) {
    canvas.Rectangle(10, 10, 25, 20);
    EXPECT_EQ(pictures::countColour(surface, Black), 2 * 15 + 2 * 8);
    EXPECT_EQ(pictures::countColour(surface, White), 13 * 8);
    EXPECT_EQ(surface.pixel(24, 19), Black);
    EXPECT_EQ(surface.pixel(25, 19), pictures::Background);
    EXPECT_EQ(surface.pixel(24, 20), pictures::Background);
}

TEST_F(CanvasTest, RectangleWithCornersSwappedDrawsTheSameBox) {
    Surface other{60, 60, pictures::Background};
    RasterCanvas second{other};
    canvas.Rectangle(10, 10, 25, 20);
    second.Rectangle(25, 20, 10, 10);
    EXPECT_EQ(picture(surface, surface.bounds()), picture(other, other.bounds()));
}

TEST_F(CanvasTest, EmptyRectangleDrawsNothing) {
    canvas.Rectangle(10, 10, 10, 20);
    canvas.Rectangle(10, 10, 20, 10);
    EXPECT_EQ(pictures::countColour(surface, pictures::Background), 60 * 60);
}

TEST_F(CanvasTest, RectangleOfOnePixelDrawsNothingButOneAPixelWideDraws) {
    canvas.Rectangle(10, 10, 11, 11);
    canvas.Rectangle(12, 10, 13, 12);
    canvas.Rectangle(14, 10, 16, 11);
    // clang-format off
    EXPECT_EQ(picture(surface, {9, 9, 17, 13}), (std::vector<std::string>{"........",
                                                                          "...#.##.",
                                                                          "...#....",
                                                                          "........"}));
    // clang-format on
}

TEST_F(CanvasTest, RectangleIsClippedToTheSurface) {
    canvas.Rectangle(-5, -5, 3, 3);
    // clang-format off
    EXPECT_EQ(picture(surface, {0, 0, 4, 4}), (std::vector<std::string>{"ww#.",
                                                                        "ww#.",
                                                                        "###.",
                                                                        "...."}));
    // clang-format on
    canvas.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(pictures::countColour(surface, White), 60 * 60);
}

TEST_F(CanvasTest, EllipseWithClearBrushIsTheReferenceRingWhereverItLies) {
    canvas.GetBrush().SetStyle(bsClear);
    for (Point at : {Point{0, 0}, Point{23, 7}, Point{50, 50}}) {
        surface.fill(pictures::Background);
        canvas.Ellipse(at.x, at.y, at.x + 10, at.y + 10);
        EXPECT_EQ(picture(surface, {at.x, at.y, at.x + 10, at.y + 10}), pictures::ring);
        EXPECT_EQ(pictures::countColour(surface, Black), 24);
    }
}

TEST_F(CanvasTest, EllipseWithSolidBrushFillsInsideTheRing) {
    canvas.Ellipse(20, 20, 30, 30);
    EXPECT_EQ(pictures::countColour(surface, Black), 24);
    EXPECT_EQ(pictures::countColour(surface, White), 76 - 24);
}

TEST_F(CanvasTest, EllipseIsClippedToTheSurface) {
    canvas.GetBrush().SetStyle(bsClear);
    canvas.Ellipse(55, 55, 65, 65);
    // clang-format off
    EXPECT_EQ(picture(surface, {55, 55, 60, 60}), (std::vector<std::string>{"...##",
                                                                           "..#..",
                                                                           ".#...",
                                                                           "#....",
                                                                           "#...."}));
    // clang-format on
}

struct HugeEllipseCase {
    const char* name;
    Rect box;
    TBrushStyle style;
    std::vector<std::string> expected; // the whole 12 x 12 surface
};

class HugeEllipseTest : public ::testing::TestWithParam<HugeEllipseCase> {};

// Boxes of thousands of millions of pixels: only the part that crosses the surface is drawn.
TEST_P(HugeEllipseTest, DrawsWhatCrossesTheSurface) {
    const HugeEllipseCase& c = GetParam();
    Surface small{12, 12, pictures::Background};
    RasterCanvas canvas{small};
    canvas.GetBrush().SetStyle(c.style);
    canvas.Ellipse(c.box.left, c.box.top, c.box.right, c.box.bottom);
    EXPECT_EQ(picture(small, small.bounds()), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boxes, HugeEllipseTest,
    ::testing::Values(
        // The outline of the whole int range lies far outside; a clear brush leaves all as it was.
        HugeEllipseCase{"wholeRangeClear", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, bsClear,
                        std::vector<std::string>(12, "............")},
        HugeEllipseCase{"wholeRangeSolid", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, bsSolid,
                        std::vector<std::string>(12, "wwwwwwwwwwww")},
        // Two thousand million wide and six high: its top and bottom rows cross the surface.
        HugeEllipseCase{"wideSolid", {-1000000000, 3, 1000000000, 9}, bsSolid,
                        {"............",
                         "............",
                         "............",
                         "############",
                         "wwwwwwwwwwww",
                         "wwwwwwwwwwww",
                         "wwwwwwwwwwww",
                         "wwwwwwwwwwww",
                         "############",
                         "............",
                         "............",
                         "............"}},
        // Six wide and two thousand million high: its left and right columns.
        HugeEllipseCase{"tallClear", {3, -1000000000, 9, 1000000000}, bsClear,
                        std::vector<std::string>(12, "...#....#...")}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct RingFillCase {
    const char* name;
    std::function<void(TCanvas&, Surface&)> before; // drawn before the ring
    Point seed;
    std::vector<std::string> expected; // x = 40 .. 59, y = 40 .. 59
};

class RingFillTest : public CanvasTest, public ::testing::WithParamInterface<RingFillCase> {};

// A point's disc: the ring at 45 .. 55 with a clear brush, then a black border fill from inside.
TEST_P(RingFillTest, FillsTheRegionTheBorderHolds) {
    const RingFillCase& c = GetParam();
    c.before(canvas, surface);
    canvas.GetBrush().SetStyle(bsClear);
    canvas.Ellipse(45, 45, 55, 55);
    canvas.GetBrush().SetColor(clBlack);
    canvas.FloodFill(c.seed.x, c.seed.y, clBlack, fsBorder);
    EXPECT_EQ(picture(surface, {40, 40, 60, 60}), c.expected);
}

// The expected pictures stay drawn as pictures.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Obstacles, RingFillTest,
    ::testing::Values(
        RingFillCase{"alone", [](TCanvas&, Surface&) {}, {50, 50},
                     {"....................",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      "........####........",
                      ".......######.......",
                      "......########......",
                      ".....##########.....",
                      ".....##########.....",
                      ".....##########.....",
                      ".....##########.....",
                      "......########......",
                      ".......######.......",
                      "........####........",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      "...................."}},
        // A line straight down through the middle: only the side of the seed fills.
        RingFillCase{"lineThrough",
                     [](TCanvas& canvas, Surface&) {
                         canvas.MoveTo(50, 40);
                         canvas.LineTo(50, 60);
                     },
                     {52, 50},
                     {"..........#.........",
                      "..........#.........",
                      "..........#.........",
                      "..........#.........",
                      "..........#.........",
                      "........####........",
                      ".......#..###.......",
                      "......#...####......",
                      ".....#....#####.....",
                      ".....#....#####.....",
                      ".....#....#####.....",
                      ".....#....#####.....",
                      "......#...####......",
                      ".......#..###.......",
                      "........####........",
                      "..........#.........",
                      "..........#.........",
                      "..........#.........",
                      "..........#.........",
                      "..........#........."}},
        // A white rectangle whose top edge runs through the ring's sixth row: only the part
        // above the edge fills.
        RingFillCase{"rectangleEdgeThrough",
                     [](TCanvas& canvas, Surface&) { canvas.Rectangle(40, 50, 60, 70); },
                     {50, 48},
                     {"....................",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      "........####........",
                      ".......######.......",
                      "......########......",
                      ".....##########.....",
                      ".....##########.....",
                      "####################",
                      "#wwww#wwwwwwww#wwww#",
                      "#wwwww#wwwwww#wwwww#",
                      "#wwwwww#wwww#wwwwww#",
                      "#wwwwwww####wwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#"}},
        // A seed on the border colour fills nothing.
        RingFillCase{"blackCentre",
                     [](TCanvas&, Surface& surface) { surface.setPixel(50, 50, Black); },
                     {50, 50},
                     {"....................",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      "........####........",
                      ".......#....#.......",
                      "......#......#......",
                      ".....#........#.....",
                      ".....#........#.....",
                      ".....#....#...#.....",
                      ".....#........#.....",
                      "......#......#......",
                      ".......#....#.......",
                      "........####........",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      "...................."}},
        // Over a white rectangle the fill keeps to the ring: the rest stays white.
        RingFillCase{"overWhiteRectangle",
                     [](TCanvas& canvas, Surface&) { canvas.Rectangle(40, 40, 60, 60); },
                     {50, 50},
                     {"####################",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwww####wwwwwww#",
                      "#wwwwww######wwwwww#",
                      "#wwwww########wwwww#",
                      "#wwww##########wwww#",
                      "#wwww##########wwww#",
                      "#wwww##########wwww#",
                      "#wwww##########wwww#",
                      "#wwwww########wwwww#",
                      "#wwwwww######wwwwww#",
                      "#wwwwwww####wwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "#wwwwwwwwwwwwwwwwww#",
                      "####################"}}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(CanvasTest, FloodFillIsHeldByADiagonalGapButNotByAStraightOne) {
    // A diamond of single pixels meets only at corners: 4-connected, the inside cannot leak.
    const std::vector<Point> diamond = {{10, 7},  {11, 8}, {12, 9}, {13, 10}, {12, 11}, {11, 12},
                                        {10, 13}, {9, 12}, {8, 11}, {7, 10},  {8, 9},   {9, 8}};
    for (Point p : diamond)
        surface.setPixel(p.x, p.y, Black);
    canvas.GetBrush().SetColor(clWhite);
    canvas.FloodFill(10, 10, clBlack, fsBorder);
    EXPECT_EQ(pictures::countColour(surface, White), 13);

    surface.setPixel(13, 10, pictures::Background); // Now a gap straight across.
    canvas.FloodFill(10, 10, clBlack, fsBorder);
    EXPECT_EQ(pictures::countColour(surface, White), 60 * 60 - 11);
}

TEST_F(CanvasTest, FloodFillStartingOnTheBorderColourOrOutsideDoesNothing) {
    canvas.MoveTo(0, 30);
    canvas.LineTo(60, 30);
    canvas.GetBrush().SetColor(clWhite);
    canvas.FloodFill(10, 30, clBlack, fsBorder);
    canvas.FloodFill(-1, 10, clBlack, fsBorder);
    canvas.FloodFill(60, 10, clBlack, fsBorder);
    canvas.FloodFill(INT_MAX, INT_MIN, clBlack, fsBorder);
    EXPECT_EQ(pictures::countColour(surface, White), 0);
    canvas.FloodFill(10, 10, clBlack, fsBorder);
    EXPECT_EQ(pictures::countColour(surface, White), 60 * 30);
}

TEST_F(CanvasTest, FloodFillSurfaceStyleFillsTheRegionOfOneColour) {
    canvas.Rectangle(10, 10, 20, 20);
    canvas.GetBrush().SetColor(clBlack);
    canvas.FloodFill(15, 15, clWhite, fsSurface);
    EXPECT_EQ(pictures::countColour(surface, Black), 100);
}

struct LineCase {
    const char* name;
    std::vector<Point> path; // MoveTo the first, LineTo the others
    int pixels;
    std::vector<Point> drawn;
    std::vector<Point> notDrawn;
};

class LineTest : public CanvasTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, LeavesOutTheLastPixel) {
    const LineCase& c = GetParam();
    Surface big{100, 100, pictures::Background};
    RasterCanvas bigCanvas{big};
    bigCanvas.MoveTo(c.path.front().x, c.path.front().y);
    for (std::size_t i = 1; i < c.path.size(); ++i)
        bigCanvas.LineTo(c.path[i].x, c.path[i].y);
    EXPECT_EQ(pictures::countColour(big, Black), c.pixels);
    for (Point p : c.drawn)
        EXPECT_EQ(big.pixel(p.x, p.y), Black) << p.x << "," << p.y;
    for (Point p : c.notDrawn)
        EXPECT_EQ(big.pixel(p.x, p.y), pictures::Background) << p.x << "," << p.y;
    EXPECT_EQ(bigCanvas.GetPenPos(), c.path.back());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LineTest,
    ::testing::Values(LineCase{"rightThenDown",
                               {{20, 30}, {70, 30}, {70, 80}},
                               100,
                               {{20, 30}, {70, 30}, {70, 79}},
                               {{70, 80}}},
                      LineCase{"zeroLengthThenDown",
                               {{30, 30}, {30, 30}, {30, 60}},
                               30,
                               {{30, 30}, {30, 59}},
                               {{30, 60}}},
                      LineCase{"leftThenUp",
                               {{90, 90}, {40, 90}, {40, 40}},
                               100,
                               {{90, 90}, {40, 90}, {40, 41}},
                               {{40, 40}}},
                      LineCase{
                          "diagonal", {{10, 10}, {20, 20}}, 10, {{10, 10}, {19, 19}}, {{20, 20}}},
                      LineCase{"single", {{5, 5}, {6, 5}}, 1, {{5, 5}}, {{6, 5}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CanvasTest, ALineAndItsReverseShareTheirInnerPixels) {
    for (Point end : {Point{57, 13}, Point{3, 40}, Point{31, 2}, Point{20, 55}}) {
        Surface forward{60, 60, pictures::Background};
        Surface backward{60, 60, pictures::Background};
        RasterCanvas a{forward};
        RasterCanvas b{backward};
        a.MoveTo(10, 20);
        a.LineTo(end.x, end.y);
        b.MoveTo(end.x, end.y);
        b.LineTo(10, 20);
        forward.setPixel(end.x, end.y, Black);
        backward.setPixel(10, 20, Black);
        EXPECT_EQ(picture(forward, forward.bounds()), picture(backward, backward.bounds()))
            << end.x << "," << end.y;
    }
}

TEST_F(CanvasTest, LinesFarOutsideAreClippedQuickly) {
    canvas.MoveTo(INT_MIN, 30);
    canvas.LineTo(INT_MAX, 30);
    EXPECT_EQ(pictures::countColour(surface, Black), 60);
    canvas.MoveTo(INT_MIN, INT_MIN);
    canvas.LineTo(INT_MAX, INT_MAX);
    canvas.LineTo(INT_MIN, INT_MAX);
    EXPECT_EQ(canvas.GetPenPos(), (Point{INT_MIN, INT_MAX}));
}

TEST_F(CanvasTest, ReportsWhatEachCallChanged) {
    std::vector<Rect> changes;
    canvas.onChanged = [&](Rect r) { changes.push_back(r); };
    canvas.Rectangle(10, 10, 25, 20);
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 0);
    canvas.Ellipse(40, 40, 50, 50);
    canvas.Ellipse(55, 50, 65, 60);
    canvas.FloodFill(30, 30, clBlack, fsBorder);
    canvas.Rectangle(100, 100, 120, 120);
    canvas.Ellipse(100, 100, 110, 110);
    ASSERT_EQ(changes.size(), 5U);
    EXPECT_EQ(changes[0], (Rect{10, 10, 25, 20}));
    EXPECT_EQ(changes[1], (Rect{0, 0, 5, 1}));
    EXPECT_EQ(changes[2], (Rect{40, 40, 50, 50}));
    EXPECT_EQ(changes[3], (Rect{55, 50, 60, 60})) << "clipped to the surface";
    EXPECT_EQ(changes[4], surface.bounds());
}

// Hands a text painter only what it can draw: no empty text, no empty surface, and nothing so
// far away that a painter's int geometry would overflow on the way to it.
TEST(CanvasText, ThePainterIsAskedOnlyForTextThatCanReachTheSurface) {
    struct Asked final : TextPainter {
        std::vector<Point> at;
        Point cell(std::string_view, const TFont&) override { return {}; }
        Rect paint(Surface&, Point topLeft, std::string_view, const TFont&) override {
            at.push_back(topLeft);
            return {};
        }
    };
    Asked painter;
    Surface surface{60, 60, pictures::Background};
    RasterCanvas canvas{surface, &painter};
    constexpr int far = (1 << 24) + 1;
    for (const Point p :
         {Point{far, 0}, Point{-far, 0}, Point{0, far}, Point{0, -far}, Point{INT_MAX, INT_MIN}})
        canvas.TextOut(p.x, p.y, "1");
    canvas.TextOut(10, 10, "");
    EXPECT_TRUE(painter.at.empty()) << painter.at.size() << " asked for, first at "
                                    << painter.at.front().x << ", " << painter.at.front().y;
    canvas.TextOut(1 << 24, -(1 << 24), "1");
    canvas.TextOut(10, 20, "12");
    EXPECT_EQ(painter.at, (std::vector<Point>{{1 << 24, -(1 << 24)}, {10, 20}}));

    Surface none{0, 0, pictures::Background};
    RasterCanvas onNothing{none, &painter};
    onNothing.TextOut(0, 0, "1");
    EXPECT_EQ(painter.at.size(), 2U) << "a surface of no pixels";
}

// The painter puts only the glyphs' ink; a solid brush fills the text's cell beneath it first,
// and a clear one leaves all else as it was, here a black line through the cell.
TEST(CanvasText, ASolidBrushFillsTheCellBeneathTheInkAndAClearOneLeavesIt) {
    // Cells 3 pixels wide for each character and 4 high; the ink is one black pixel a character,
    // a pixel in from the cell's top-left corner.
    struct OneDotEach final : TextPainter {
        Point cell(std::string_view text, const TFont&) override {
            return {3 * static_cast<int>(text.size()), 4};
        }
        Rect paint(Surface& surface, Point topLeft, std::string_view text, const TFont&) override {
            for (std::size_t k = 0; k < text.size(); ++k)
                surface.setPixel(topLeft.x + 3 * static_cast<int>(k) + 1, topLeft.y + 1, Black);
            return {topLeft.x, topLeft.y, topLeft.x + 3 * static_cast<int>(text.size()),
                    topLeft.y + 2};
        }
    };
    struct Case {
        TBrushStyle style;
        std::vector<std::string> expected; // x = 1 .. 8, y = 1 .. 6
        Rect changed;
    };
    const Case cases[] = {
        {bsSolid,
         {"........", //
          ".wwwwww.", //
          ".w#ww#w.", //
          "#wwwwww#", //
          ".wwwwww.", //
          "........"},
         {2, 2, 8, 6}},
        {bsClear,
         {"........", //
          "........", //
          "..#..#..", //
          "########", //
          "........", //
          "........"},
         {2, 2, 8, 4}},
    };
    for (const Case& c : cases) {
        OneDotEach painter;
        Surface surface{10, 10, pictures::Background};
        RasterCanvas canvas{surface, &painter};
        canvas.MoveTo(0, 4);
        canvas.LineTo(10, 4);
        canvas.GetBrush().SetStyle(c.style);
        std::vector<Rect> changes;
        canvas.onChanged = [&](Rect r) { changes.push_back(r); };
        canvas.TextOut(2, 2, "12");
        EXPECT_EQ(picture(surface, {1, 1, 9, 7}), c.expected) << "brush style " << c.style;
        EXPECT_EQ(changes, std::vector<Rect>{c.changed}) << "brush style " << c.style;
    }
}

// A text's glyph coverage, inked as the classic canvas draws unsmoothed glyphs: half covered or
// more takes the colour, less leaves the pixel; what lies off the surface is dropped, not
// wrapped into the next row or written before the first.
TEST(GlyphCoverage, HalfCoveredPixelsTakeTheColourOnTheSurfaceOnly) {
    Surface surface{5, 4, pictures::Background};
    // Past the right edge: the two columns off the surface are fully covered.
    const std::uint8_t right[] = {255, 128, 255, 255, //
                                  0,   127, 255, 255};
    EXPECT_EQ(inkCoverage(surface, {{3, 1, 7, 3}, right}, Black), (Rect{3, 1, 5, 3}));
    // Past the top-left corner: only the corner pixel is on the surface.
    const std::uint8_t corner[] = {255, 255, 255, //
                                   255, 255, 255};
    EXPECT_EQ(inkCoverage(surface, {{-2, -1, 1, 1}, corner}, White), (Rect{0, 0, 1, 1}));
    // Wholly off the surface, and a map too short for its area: nothing.
    EXPECT_EQ(inkCoverage(surface, {{5, 0, 8, 2}, corner}, Black), Rect{});
    EXPECT_EQ(inkCoverage(surface, {{0, 2, 4, 4}, corner}, Black), Rect{});
    EXPECT_EQ(picture(surface, surface.bounds()), (std::vector<std::string>{"w....", //
                                                                            "...##", //
                                                                            ".....", //
                                                                            "....."}));
}

// The surface as a browser's image data takes it: R, G, B, A in that order, clipped.
TEST(SurfaceBytes, APartComesAsRedGreenBlueAndOpaqueAlphaClipped) {
    Surface surface{3, 2, pictures::Background};
    surface.setPixel(1, 0, Rgb::fromRgb(1, 2, 3));
    surface.setPixel(2, 1, Rgb::fromRgb(200, 100, 50));
    EXPECT_EQ(surface.rgba({1, 0, 3, 1}),
              (std::vector<std::uint8_t>{1, 2, 3, 255, 240, 240, 240, 255}));
    EXPECT_EQ(surface.rgba({2, 1, 9, 9}), (std::vector<std::uint8_t>{200, 100, 50, 255}));
    EXPECT_TRUE(surface.rgba({-5, -5, 0, 0}).empty());
}

// Parts appended one after another, as a flush hands them to the page.
TEST(SurfaceBytes, PartsAppendedFollowOneAnother) {
    Surface surface{3, 2, pictures::Background};
    surface.setPixel(0, 1, Rgb::fromRgb(7, 8, 9));
    std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    surface.appendRgba({0, 1, 1, 2}, bytes);
    surface.appendRgba({-1, -1, 0, 0}, bytes);
    surface.appendRgba({2, 0, 3, 1}, bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 7, 8, 9, 255, 240, 240, 240, 255}));
}

// Which parts of a press go to the browser in one copy: the box about two parts when it holds
// at most copyCost pixels more than they do, joins that bring boxes together included.
TEST(FewerParts, PartsAreJoinedWhereOneCopyCostsLessThanTwo) {
    struct Case {
        const char* what;
        std::vector<Rect> parts;
        long long copyCost;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases{
        {"two rectangles far apart",
         {{50, 50, 65, 60}, {400, 300, 415, 310}},
         2048,
         {{50, 50, 65, 60}, {400, 300, 415, 310}}},
        {"side by side", {{0, 0, 15, 10}, {15, 0, 30, 10}}, 0, {{0, 0, 30, 10}}},
        {"one inside another", {{0, 0, 40, 40}, {5, 5, 10, 10}}, 0, {{0, 0, 40, 40}}},
        {"near enough", {{0, 0, 15, 10}, {30, 20, 45, 30}}, 1050, {{0, 0, 45, 30}}},
        {"a pixel too far",
         {{0, 0, 15, 10}, {30, 20, 45, 30}},
         1049,
         {{0, 0, 15, 10}, {30, 20, 45, 30}}},
        {"a join that brings the first near the last",
         {{0, 0, 10, 10}, {100, 0, 110, 10}, {10, 0, 100, 10}},
         0,
         {{0, 0, 110, 10}}},
        {"empty parts dropped", {{5, 5, 5, 9}, {1, 1, 2, 2}, {3, 3, 2, 2}}, 0, {{1, 1, 2, 2}}},
        {"nothing", {}, 2048, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fewerParts(c.parts, c.copyCost), c.expected) << c.what;
}

// However many parts a press changed, every pixel of them is copied, in fewer calls where the
// parts are near: 50 rectangles of a START in a field of 480 pixels a side.
TEST(FewerParts, EveryChangedPixelIsCopied) {
    std::vector<Rect> parts;
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 50; ++i) {
        const int x = 50 + next(480);
        const int y = 50 + next(480);
        parts.push_back({x, y, x + 16, y + 11});
    }
    const std::vector<Rect> copied = fewerParts(parts, 2048);
    EXPECT_LT(copied.size(), parts.size());
    for (const Rect& part : parts)
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                EXPECT_TRUE(std::any_of(copied.begin(), copied.end(),
                                        [&](const Rect& box) {
                                            return box.contains({x, y});
                                        }))
                    << x << ", " << y << " is not copied";
}

// A surface drawn from rows of '#' black, 'w' white, '.' the form's colour and 'r' red.
Surface surfaceOf(const std::vector<std::string>& rows) {
    Surface surface{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                    pictures::Background};
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            surface.setPixel(x, y,
                             c == '#'   ? Black
                             : c == 'w' ? White
                             : c == 'r' ? Rgb::fromRgb(255, 0, 0)
                                        : pictures::Background);
        }
    return surface;
}

// What is wrong with fills shown in place of a part of the surface: a pixel of the part they
// leave out, cover twice or give another colour, or one outside the part they touch; empty if
// nothing is.
std::string faultOf(const Surface& surface, Rect part, const std::vector<Fill>& fills) {
    const Rect shown = part.intersected(surface.bounds());
    for (int y = std::min(shown.top, 0) - 1; y <= std::max(shown.bottom, surface.height()); ++y)
        for (int x = std::min(shown.left, 0) - 1; x <= std::max(shown.right, surface.width());
             ++x) {
            const std::string at = std::to_string(x) + ", " + std::to_string(y);
            int times = 0;
            for (const Fill& fill : fills)
                if (fill.area.contains({x, y})) {
                    if (!shown.contains({x, y}))
                        return at + " is outside the part and filled";
                    if (fill.colour != surface.pixel(x, y))
                        return at + " is filled in another colour than the surface's";
                    ++times;
                }
            if (shown.contains({x, y}) && times != 1)
                return at + " is filled " + std::to_string(times) + " times";
        }
    return {};
}

// Which parts a press changed go to the browser as fills of one colour, and in how many: each
// pixel of the part once, in the surface's colour, and nothing else; a part that takes more
// than the most asked for gives none and leaves the fills before it as they were.
TEST(Fills, APartIsCoveredExactlyOnceInItsColours) {
    const std::vector<std::string> rows = {"..........", //
                                           ".######...", //
                                           ".#wwww#...", //
                                           ".#wwww#.r.", //
                                           ".######...", //
                                           "..##......", //
                                           "..####....", //
                                           "#w#w#w#w#w", //
                                           "w#w#w#w#w#"};
    const Surface surface = surfaceOf(rows);
    struct Case {
        const char* what;
        Rect part;
        std::size_t mostFills;
        int expected; // how many fills, or -1 for none: the part is to be copied
    };
    const std::vector<Case> cases{
        {"a rectangle's outline about its inside", {1, 1, 7, 5}, 8, 5},
        {"the same with the field about it", {0, 0, 8, 6}, 16, 11},
        {"one colour", {7, 0, 10, 3}, 8, 1},
        {"a part reaching past the surface", {7, -3, 20, 5}, 8, 5},
        {"runs stacked only where they span the same columns", {2, 5, 6, 7}, 8, 3},
        {"ink of many small runs", {0, 7, 10, 9}, 8, -1},
        {"exactly the most", {1, 1, 7, 5}, 5, 5},
        {"one more than the most", {1, 1, 7, 5}, 4, -1},
        {"nothing", {3, 3, 3, 9}, 8, 0},
        {"outside the surface", {20, 20, 30, 30}, 8, 0},
    };
    const Fill before{{0, 0, 1, 1}, pictures::Background};
    for (const Case& c : cases) {
        std::vector<Fill> fills{before};
        const bool filled = appendFills(surface, c.part, c.mostFills, fills);
        EXPECT_EQ(fills.front(), before) << c.what;
        if (c.expected < 0) {
            EXPECT_FALSE(filled) << c.what;
            EXPECT_EQ(fills.size(), 1U) << c.what << ": fills left behind";
            continue;
        }
        EXPECT_TRUE(filled) << c.what;
        fills.erase(fills.begin());
        EXPECT_EQ(static_cast<int>(fills.size()), c.expected) << c.what;
        EXPECT_EQ(faultOf(surface, c.part, fills), "") << c.what;
    }
}

// A START's rectangles, each drawn over the field and those before it, go as 5 fills each.
TEST(Fills, EachRectangleOfAStartTakesFive) {
    Surface surface{200, 160, pictures::Background};
    RasterCanvas canvas{surface};
    std::vector<Rect> changed;
    canvas.onChanged = [&changed](Rect area) { changed.push_back(area); };
    for (int i = 0; i < 12; ++i) {
        const int x = 5 + (i * 37) % 170;
        const int y = 5 + (i * 23) % 140;
        canvas.Rectangle(x, y, x + 16, y + 11);
    }
    ASSERT_EQ(changed.size(), 12U);
    for (const Rect& part : changed) {
        std::vector<Fill> fills;
        EXPECT_TRUE(appendFills(surface, part, 5, fills));
        EXPECT_EQ(faultOf(surface, part, fills), "");
    }
}

// Which parts are worth a scan for fills: those whose drawing reaches every corner of their
// box. A disc or a number leaves its corners in the field's colour and is copied unscanned.
TEST(Fills, OnlyAPartReachingItsCornersIsScanned) {
    Surface surface{60, 60, pictures::Background};
    RasterCanvas canvas{surface};
    std::vector<Rect> changed;
    canvas.onChanged = [&changed](Rect area) { changed.push_back(area); };
    canvas.Rectangle(2, 2, 20, 14);
    canvas.MoveTo(30, 5);
    canvas.LineTo(55, 5);
    canvas.MoveTo(57, 2);
    canvas.LineTo(57, 30);
    canvas.GetBrush().SetColor(clBlack);
    canvas.Ellipse(5, 30, 17, 42);
    ASSERT_EQ(changed.size(), 4U);
    // A "1" as a face inks it: a stroke with a flag, in a cell wider than its ink.
    const Rect number{30, 30, 37, 40};
    for (int y = number.top + 1; y < number.bottom - 1; ++y)
        surface.setPixel(33, y, Black);
    surface.setPixel(32, number.top + 2, Black);
    struct Case {
        const char* what;
        Rect part;
        bool scanned;
    };
    const std::vector<Case> cases{
        {"a rectangle", changed[0], true}, {"a line across", changed[1], true},
        {"a line down", changed[2], true}, {"a disc", changed[3], false},
        {"a number", number, false},       {"nothing", {3, 3, 3, 9}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worthFilling(surface, c.part, pictures::Background), c.scanned) << c.what;
}

} // namespace
