#include "field.h"

#include "platform/system.h"
#include "platform/sysutils.h"

#include <algorithm>
#include <string>

namespace field {

void Field::clear() {
    for (auto& column : grid)
        column.fill(0);
}

void Field::markFootprint(int a, int b) {
    for (int j = 0; j < FootprintWidth; ++j)
        for (int k = 0; k < FootprintHeight; ++k)
            grid[a + j][b + k] = 1;
}

int Field::takenCells() const {
    int taken = 0;
    for (const auto& column : grid)
        taken += static_cast<int>(std::count(column.begin(), column.end(), 1));
    return taken;
}

int randomCell() {
    return vcl::_lrand() % CellRange + 1;
}

void scatterRectangles(Field& field, vcl::TControl& form, vcl::TCanvas& canvas,
                       const vcl::TControl& entry, vcl::TControl& verdict) {
    form.Refresh();
    field.clear();
    verdict.SetText("");
    const int count = vcl::StrToInt(entry.GetText());
    if (count < MinRectangles || count > MaxRectangles) {
        verdict.SetText(Rejected);
        return;
    }
    verdict.SetText(Accepted);
    for (int i = 1; i <= count; ++i) {
        int a = 0;
        int b = 0;
        do {
            a = randomCell();
            b = randomCell();
        } while (!field.isFree(a, b));
        const vcl::Point corner = cellPixel(a, b);
        canvas.Rectangle(corner.x, corner.y, corner.x + RectangleWidth, corner.y + RectangleHeight);
        field.markFootprint(a, b);
    }
}

void scatterPoints(Field& field, vcl::TCanvas& canvas, const vcl::TControl& entry,
                   vcl::TControl& verdict) {
    verdict.SetText("");
    field.pointCount = vcl::StrToInt(entry.GetText());
    if (field.pointCount < MinPoints || field.pointCount > MaxPoints) {
        verdict.SetText(Rejected);
        return;
    }
    verdict.SetText(Accepted);
    for (int n = 1; n <= field.pointCount; ++n) {
        do {
            field.pointX[n] = randomCell();
            field.pointY[n] = randomCell();
        } while (!field.isFree(field.pointX[n], field.pointY[n]));
        const int x = field.pointX[n];
        const int y = field.pointY[n];
        const vcl::Point centre = cellPixel(x, y);
        canvas.GetFont().SetSize(PointFontSize);
        canvas.GetBrush().SetStyle(vcl::bsClear);
        canvas.TextOut(centre.x + NumberOffsetX, centre.y + NumberOffsetY, std::to_string(n));
        canvas.Ellipse(centre.x - DiscRadius, centre.y - DiscRadius, centre.x + DiscRadius,
                       centre.y + DiscRadius);
        canvas.GetBrush().SetColor(vcl::clBlack);
        canvas.FloodFill(centre.x, centre.y, vcl::clBlack, vcl::fsBorder);
        field.markCell(x, y);
        field.slotsFilled = std::max(field.slotsFilled, n);
    }
}

void joinPoints(const Field& field, vcl::TCanvas& canvas) {
    // A rejected count is still stored, and may name slots that never held a point.
    const int last = std::min(field.pointCount, field.slotsFilled);
    for (int i = 2; i <= last; ++i) {
        const vcl::Point from = cellPixel(field.pointX[i - 1], field.pointY[i - 1]);
        const vcl::Point to = cellPixel(field.pointX[i], field.pointY[i]);
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, from.y);
        canvas.LineTo(to.x, to.y);
    }
}

} // namespace field
