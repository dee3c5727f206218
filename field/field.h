#pragma once

#include "platform/canvas.h"
#include "platform/controls.h"

#include <array>
#include <cstdint>

namespace field {

inline constexpr int GridSize = 500;
// Cell (x, y) lies at pixel (x + CellOffset, y + CellOffset) of the drawing surface.
inline constexpr int CellOffset = 50;
// Random cells are drawn in 1 .. CellRange, so every footprint stays inside the grid.
inline constexpr int CellRange = 480;

inline constexpr int MinRectangles = 30;
inline constexpr int MaxRectangles = 50;
inline constexpr int RectangleWidth = 15;
inline constexpr int RectangleHeight = 10;
// A rectangle keeps points off its own cells and off two more columns and rows beyond them.
inline constexpr int FootprintWidth = 17;
inline constexpr int FootprintHeight = 12;

inline constexpr int MinPoints = 2;
inline constexpr int MaxPoints = 5;
// A point's disc is 10 x 10 pixels about its cell's pixel; its number stands 10 pixels left of
// the disc and 3 above it.
inline constexpr int DiscRadius = 5;
inline constexpr int NumberOffsetX = -15;
inline constexpr int NumberOffsetY = -8;
inline constexpr int PointFontSize = 10;

inline constexpr const char* Accepted = "ok";
inline constexpr const char* Rejected = "錯誤";

// The state the field operations share: which cells are taken, where the points are, how
// many slots have ever held one, and the point count as last typed (accepted or not). All
// zero at start.
struct Field {
    // grid[x][y]: 0 for a free cell, 1 for a taken one.
    std::array<std::array<std::int32_t, GridSize>, GridSize> grid{};
    // Slots 1 .. MaxPoints hold the points' cells; slot 0 is unused.
    std::array<std::int32_t, MaxPoints + 1> pointX{};
    std::array<std::int32_t, MaxPoints + 1> pointY{};
    // Slots 1 .. slotsFilled have held a point; the ones above it hold none yet.
    std::int32_t slotsFilled = 0;
    std::int32_t pointCount = 0;

    [[nodiscard]] bool isFree(int x, int y) const { return grid[x][y] == 0; }
    void clear();
    void markFootprint(int a, int b);
    void markCell(int x, int y) { grid[x][y] = 1; }
    [[nodiscard]] int takenCells() const;
};

// The next random cell coordinate, 1 .. CellRange. Coordinates are drawn in pairs, x first.
[[nodiscard]] int randomCell();

[[nodiscard]] constexpr vcl::Point cellPixel(int x, int y) {
    return {x + CellOffset, y + CellOffset};
}

// The rectangle START: erases the window (form.Refresh) and the grid, then scatters the
// count typed in `entry` as rectangles, with the verdict in `verdict`.
void scatterRectangles(Field& field, vcl::TControl& form, vcl::TCanvas& canvas,
                       const vcl::TControl& entry, vcl::TControl& verdict);
// The point START: places the count typed in `entry` as numbered discs on free cells.
void scatterPoints(Field& field, vcl::TCanvas& canvas, const vcl::TControl& entry,
                   vcl::TControl& verdict);
// RUN: joins each point to the next by a line along the earlier one's row, then the later
// one's column: points 1 to the lower of the count and the slots ever filled.
void joinPoints(const Field& field, vcl::TCanvas& canvas);

} // namespace field
