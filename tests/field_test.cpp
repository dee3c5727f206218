#include "field/field.h"
#include "model.h"
#include "pictures.h"
#include "platform/system.h"
#include "platform/sysutils.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

namespace {

using field::Field;
using recording::FakeControl;
using recording::RecordingCanvas;

// A fresh field, generator, window and canvas for every test.
struct FieldTest : ::testing::Test {
    void SetUp() override { vcl::resetRandom(); }

    void rectangles(const std::string& typed) {
        in1.text = typed;
        field::scatterRectangles(*state, form, canvas, in1, out1);
    }
    void points(const std::string& typed) {
        in2.text = typed;
        field::scatterPoints(*state, canvas, in2, out2);
    }

    std::unique_ptr<Field> state = std::make_unique<Field>();
    std::vector<std::string> log;
    FakeControl form{"form", log};
    FakeControl in1{"in1", log};
    FakeControl out1{"out1", log};
    FakeControl in2{"in2", log};
    FakeControl out2{"out2", log};
    RecordingCanvas canvas;
};

TEST_F(FieldTest, RandomCellStaysWithinOneTo480) {
    int low = INT_MAX, high = INT_MIN;
    for (int i = 0; i < 200000; ++i) {
        const int c = field::randomCell();
        low = std::min(low, c);
        high = std::max(high, c);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 480);
}

TEST_F(FieldTest, GeneratorStartsFromTheSameStateEverywhere) {
    // Pinned values: a change here changes every layout the program has ever drawn.
    vcl::RandomGenerator generator;
    EXPECT_EQ(generator.next(), 177624006);
    EXPECT_EQ(generator.next(), 527790091);
    EXPECT_EQ(generator.next(), 1611169475);
}

TEST_F(FieldTest, CellMapsToPixelFiftyFurther) {
    EXPECT_EQ(field::cellPixel(1, 1), (vcl::Point{51, 51}));
    EXPECT_EQ(field::cellPixel(480, 480), (vcl::Point{530, 530}));
}

TEST_F(FieldTest, FootprintOfTheLargestAnchorEndsInsideTheGrid) {
    state->markFootprint(480, 480);
    EXPECT_EQ(state->takenCells(), 17 * 12);
    EXPECT_EQ(state->grid[496][491], 1);
    EXPECT_EQ(state->grid[497][491], 0);
    EXPECT_EQ(state->grid[496][492], 0);
    EXPECT_EQ(state->grid[479][480], 0);
}

class AcceptedRectangles : public FieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(AcceptedRectangles, DrawExactlyTheCountAtFreeAnchorsAndMarkTheirFootprints) {
    const int count = GetParam();
    model::ModelField expected;
    // Several fields in a row, so that some draws land on taken cells and are drawn again.
    for (int round = 0; round < 20; ++round) {
        const std::vector<vcl::Point> anchors = expected.rectangles(count);
        canvas.calls.clear();
        rectangles(std::to_string(count));
        EXPECT_EQ(out1.text, "ok");
        const auto drawn = canvas.callsOf("Rectangle");
        ASSERT_EQ(static_cast<int>(drawn.size()), count);
        for (int i = 0; i < count; ++i) {
            const vcl::Point a = anchors[static_cast<std::size_t>(i)];
            EXPECT_EQ(drawn[static_cast<std::size_t>(i)].args,
                      (std::vector<int>{a.x + 50, a.y + 50, a.x + 65, a.y + 60}));
        }
        int wrong = 0;
        for (std::size_t x = 0; x < 500; ++x)
            for (std::size_t y = 0; y < 500; ++y)
                wrong += state->grid[x][y] !=
                         (expected.taken(static_cast<int>(x), static_cast<int>(y)) ? 1 : 0);
        EXPECT_EQ(wrong, 0) << "cells marked otherwise than the footprints 17 x 12 give";
    }
    EXPECT_GT(expected.rejected(), 0)
        << "no draw was ever rejected; the test proves less than it says";
}

INSTANTIATE_TEST_SUITE_P(Counts, AcceptedRectangles, ::testing::Values(30, 41, 50));

TEST_F(FieldTest, RectangleStartErasesAndClearsBeforeReadingTheCount) {
    rectangles("40");
    log.clear();
    in1.text = "abc";
    EXPECT_THROW(field::scatterRectangles(*state, form, canvas, in1, out1), vcl::EConvertError);
    EXPECT_EQ(log, (std::vector<std::string>{"refresh form", "out1 = ''", "read in1"}));
    EXPECT_EQ(state->takenCells(), 0);
    EXPECT_TRUE(canvas.callsOf("Rectangle").size() == 40U);
}

TEST_F(FieldTest, AcceptedCountWritesTheVerdictBeforeDrawing) {
    rectangles("30");
    EXPECT_EQ(log,
              (std::vector<std::string>{"refresh form", "out1 = ''", "read in1", "out1 = 'ok'"}));
}

class RejectedRectangles : public FieldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RejectedRectangles, ShowTheErrorVerdictAndLeaveTheFieldEmpty) {
    rectangles("45");
    canvas.calls.clear();
    rectangles(GetParam());
    EXPECT_EQ(out1.text, "錯誤");
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(state->takenCells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, RejectedRectangles,
                         ::testing::Values("29", "51", "0", "-40", "2147483647", "-2147483648"));

TEST_F(FieldTest, SameInputsFromTheStartGiveTheSameLayoutAndTheNextPressANewOne) {
    rectangles("40");
    points("5");
    const auto first = canvas.calls;
    canvas.calls.clear();
    rectangles("40");
    const auto nextRectangles = canvas.callsOf("Rectangle");

    vcl::resetRandom();
    state = std::make_unique<Field>();
    canvas.calls.clear();
    rectangles("40");
    points("5");
    ASSERT_EQ(canvas.calls.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(canvas.calls[i].args, first[i].args);
    EXPECT_NE(nextRectangles[0].args, first[0].args);
}

TEST_F(FieldTest, RectanglesAfterPointsAreSolidBlack) {
    rectangles("30");
    for (const auto& c : canvas.callsOf("Rectangle"))
        EXPECT_TRUE(c.brushStyle == vcl::bsSolid && c.brushColour == vcl::clWhite);
    points("2");
    canvas.calls.clear();
    rectangles("30");
    for (const auto& c : canvas.callsOf("Rectangle"))
        EXPECT_TRUE(c.brushStyle == vcl::bsSolid && c.brushColour == vcl::clBlack);
    const auto first = canvas.callsOf("Rectangle").front().args;
    EXPECT_EQ(canvas.surface.pixel(first[0] + 5, first[1] + 5), pictures::Black);
}

class AcceptedPoints : public FieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(AcceptedPoints, DrawEachPointInSevenStepsOnAFreeCell) {
    const int count = GetParam();
    rectangles("50");
    const auto field = std::make_unique<Field>(*state);
    canvas.calls.clear();
    points(std::to_string(count));
    EXPECT_EQ(out2.text, "ok");
    EXPECT_EQ(state->pointCount, count);
    ASSERT_EQ(static_cast<int>(canvas.calls.size()), 3 * count);
    std::set<std::pair<int, int>> cells;
    for (int n = 1; n <= count; ++n) {
        const int x = state->pointX[static_cast<std::size_t>(n)];
        const int y = state->pointY[static_cast<std::size_t>(n)];
        EXPECT_TRUE(field->isFree(x, y)) << "point " << n << " inside a rectangle's footprint";
        EXPECT_TRUE(cells.insert({x, y}).second) << "two points on one cell";
        EXPECT_EQ(state->grid[x][y], 1);
        const auto* step = &canvas.calls[static_cast<std::size_t>(3 * (n - 1))];
        EXPECT_EQ(step[0].what, "TextOut");
        EXPECT_EQ(step[0].args, (std::vector<int>{x + 35, y + 42}));
        EXPECT_EQ(step[0].text, std::to_string(n));
        EXPECT_EQ(step[0].brushStyle, vcl::bsClear);
        EXPECT_EQ(step[0].fontSize, 10);
        EXPECT_EQ(step[1].what, "Ellipse");
        EXPECT_EQ(step[1].args, (std::vector<int>{x + 45, y + 45, x + 55, y + 55}));
        EXPECT_EQ(step[1].brushStyle, vcl::bsClear);
        EXPECT_EQ(step[2].what, "FloodFill");
        EXPECT_EQ(step[2].args, (std::vector<int>{x + 50, y + 50, vcl::clBlack, vcl::fsBorder}));
        EXPECT_EQ(step[2].brushStyle, vcl::bsSolid);
        EXPECT_EQ(step[2].brushColour, vcl::clBlack);
    }
    // Only the points' own cells are marked.
    EXPECT_EQ(state->takenCells(), field->takenCells() + count);
    EXPECT_EQ(canvas.GetBrush().GetStyle(), vcl::bsSolid);
    EXPECT_EQ(canvas.GetBrush().GetColor(), vcl::clBlack);
}

INSTANTIATE_TEST_SUITE_P(Counts, AcceptedPoints, ::testing::Values(2, 3, 5));

TEST_F(FieldTest, PointsFindTheLastFreeCellsOfACrowdedField) {
    for (auto& column : state->grid)
        column.fill(1);
    const std::set<std::pair<int, int>> free = {{1, 1},    {480, 480}, {1, 480},
                                                {240, 17}, {99, 300},  {3, 4}};
    for (auto [x, y] : free)
        state->grid[x][y] = 0;
    points("5");
    std::set<std::pair<int, int>> placed;
    for (int n = 1; n <= 5; ++n)
        placed.insert({state->pointX[static_cast<std::size_t>(n)],
                       state->pointY[static_cast<std::size_t>(n)]});
    EXPECT_EQ(placed.size(), 5U);
    for (const auto& p : placed)
        EXPECT_TRUE(free.count(p));
    EXPECT_EQ(state->takenCells(), 500 * 500 - 1);
}

TEST_F(FieldTest, ASecondPointStartAvoidsTheFirstPointsAndKeepsHigherSlots) {
    rectangles("30");
    points("5");
    const Field first = *state;
    points("2");
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(first.grid[static_cast<std::size_t>(state->pointX[static_cast<std::size_t>(n)])]
                            [static_cast<std::size_t>(state->pointY[static_cast<std::size_t>(n)])],
                  0);
    for (std::size_t n = 3; n <= 5; ++n) {
        EXPECT_EQ(state->pointX[n], first.pointX[n]);
        EXPECT_EQ(state->pointY[n], first.pointY[n]);
    }
    EXPECT_EQ(state->takenCells(), first.takenCells() + 2);
}

TEST_F(FieldTest, PointsBeforeAnyRectangleLandOnAFreeField) {
    points("5");
    EXPECT_EQ(out2.text, "ok");
    EXPECT_EQ(state->takenCells(), 5);
}

struct PointEntry {
    const char* typed;
    const char* verdict;
    int pointCount;
    bool slotsKept;
    bool raises;
};

class PointEntries : public FieldTest, public ::testing::WithParamInterface<PointEntry> {};

TEST_P(PointEntries, SetTheCountAndSlotsAsTheRulesSay) {
    const PointEntry& e = GetParam();
    points("4");
    const Field before = *state;
    canvas.calls.clear();
    log.clear();
    in2.text = e.typed;
    if (e.raises) {
        EXPECT_THROW(field::scatterPoints(*state, canvas, in2, out2), vcl::EConvertError);
        EXPECT_EQ(log, (std::vector<std::string>{"out2 = ''", "read in2"}));
    } else {
        field::scatterPoints(*state, canvas, in2, out2);
    }
    EXPECT_EQ(out2.text, e.verdict);
    EXPECT_EQ(state->pointCount, e.pointCount);
    EXPECT_EQ(state->pointX == before.pointX && state->pointY == before.pointY, e.slotsKept);
    if (e.slotsKept) {
        EXPECT_TRUE(canvas.calls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PointEntries,
    ::testing::Values(
        PointEntry{"2", "ok", 2, false, false}, PointEntry{"5", "ok", 5, false, false},
        PointEntry{"1", "錯誤", 1, true, false}, PointEntry{"6", "錯誤", 6, true, false},
        PointEntry{"0", "錯誤", 0, true, false}, PointEntry{"-3", "錯誤", -3, true, false},
        PointEntry{"2147483647", "錯誤", 2147483647, true, false},
        PointEntry{"abc", "", 4, true, true}, PointEntry{"", "", 4, true, true}));

// Slots 1 .. 5 set by hand: (10, 20), (30, 20), (30, 5), (30, 5), (1, 400).
struct JoinTest : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        const int xs[] = {0, 10, 30, 30, 30, 1};
        const int ys[] = {0, 20, 20, 5, 5, 400};
        for (std::size_t i = 0; i < 6; ++i) {
            state->pointX[i] = xs[i];
            state->pointY[i] = ys[i];
        }
        state->slotsFilled = 5;
    }
};

struct JoinCase {
    int pointCount;
    int lines; // L-lines drawn
};

class JoinCounts : public JoinTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinCounts, JoinPointsOneToCountNeverPastTheFifthSlot) {
    state->pointCount = GetParam().pointCount;
    field::joinPoints(*state, canvas);
    const int lines = GetParam().lines;
    ASSERT_EQ(static_cast<int>(canvas.calls.size()), 3 * lines);
    for (int i = 2; i <= lines + 1; ++i) {
        const auto* c = &canvas.calls[static_cast<std::size_t>(3 * (i - 2))];
        const std::size_t a = static_cast<std::size_t>(i - 1), b = static_cast<std::size_t>(i);
        EXPECT_EQ(c[0].what, "MoveTo");
        EXPECT_EQ(c[0].args, (std::vector<int>{state->pointX[a] + 50, state->pointY[a] + 50}));
        EXPECT_EQ(c[1].what, "LineTo");
        EXPECT_EQ(c[1].args, (std::vector<int>{state->pointX[b] + 50, state->pointY[a] + 50}));
        EXPECT_EQ(c[2].what, "LineTo");
        EXPECT_EQ(c[2].args, (std::vector<int>{state->pointX[b] + 50, state->pointY[b] + 50}));
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, JoinCounts,
                         ::testing::Values(JoinCase{0, 0}, JoinCase{1, 0}, JoinCase{-3, 0},
                                           JoinCase{INT_MIN, 0}, JoinCase{2, 1}, JoinCase{5, 4},
                                           JoinCase{6, 4}, JoinCase{INT_MAX, 4}));

struct PointHistory {
    std::vector<std::string> typed; // point counts, each followed by START
    int lines;                      // L-lines RUN then draws
};

class JoinAfterPointStarts : public FieldTest,
                             public ::testing::WithParamInterface<PointHistory> {};

TEST_P(JoinAfterPointStarts, JoinOnlyPointsThatWerePlaced) {
    std::set<int> placedX, placedY; // pixel columns and rows of every point placed
    for (const std::string& typed : GetParam().typed) {
        try {
            points(typed);
        } catch (const vcl::EConvertError&) {
        }
        for (int n = 1; n <= state->slotsFilled; ++n) {
            const auto slot = static_cast<std::size_t>(n);
            placedX.insert(field::cellPixel(state->pointX[slot], state->pointY[slot]).x);
            placedY.insert(field::cellPixel(state->pointX[slot], state->pointY[slot]).y);
        }
    }
    canvas.calls.clear();
    field::joinPoints(*state, canvas);
    EXPECT_EQ(static_cast<int>(canvas.callsOf("MoveTo").size()), GetParam().lines);
    // Every corner of every L lies on a placed point's column and row.
    for (const auto& call : canvas.calls) {
        EXPECT_TRUE(placedX.count(call.args[0]) && placedY.count(call.args[1]))
            << call.what << " to " << call.args[0] << "," << call.args[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Histories, JoinAfterPointStarts,
                         ::testing::Values(PointHistory{{"2", "7"}, 1}, PointHistory{{"5", "7"}, 4},
                                           PointHistory{{"3", "2", "9"}, 2},
                                           PointHistory{{"4", "abc"}, 3},
                                           PointHistory{{"4", "1"}, 0}, PointHistory{{"7"}, 0},
                                           PointHistory{{"6", "2147483647"}, 0}));

TEST_F(JoinTest, DrawsExactlyTheLPixels) {
    state->pointCount = 5;
    field::joinPoints(*state, canvas);
    std::set<std::pair<int, int>> expected;
    auto horizontal = [&](int y, int x0, int x1) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            expected.insert({x, y});
    };
    auto vertical = [&](int x, int y0, int y1) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            expected.insert({x, y});
    };
    horizontal(70, 60, 80); // 1 -> 2: same row, the vertical leg is empty
    vertical(80, 70, 56);   // 2 -> 3: same column; ends one short of (80, 55)
    // 3 -> 4: the same cell, nothing.
    horizontal(55, 80, 52); // 4 -> 5: left to x = 51 ...
    vertical(51, 55, 449);  // ... then down to one short of (51, 450)
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < canvas.surface.height(); ++y)
        for (int x = 0; x < canvas.surface.width(); ++x)
            if (canvas.surface.pixel(x, y) == pictures::Black)
                drawn.insert({x, y});
    EXPECT_EQ(drawn, expected);

    const auto once = drawn;
    field::joinPoints(*state, canvas);
    EXPECT_EQ(pictures::countColour(canvas.surface, pictures::Black),
              static_cast<int>(once.size()));
    EXPECT_EQ(state->takenCells(), 0);
}

} // namespace
