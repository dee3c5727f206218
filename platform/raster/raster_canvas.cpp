#include "raster_canvas.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vcl {

namespace {

__extension__ using Int128 = __int128;

// Closed pixel ranges in 64 bits, so that no coordinate arithmetic can overflow.
struct Span {
    long long from = 0;
    long long to = -1;
    [[nodiscard]] bool isEmpty() const { return to < from; }
};

Rect clampedRect(long long left, long long top, long long right, long long bottom) {
    auto clamp = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    return {clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

// Fills the closed box x0..x1, y0..y1 and returns the area it covered on the surface.
Rect fillBox(Surface& s, long long x0, long long y0, long long x1, long long y1, Rgb colour) {
    const Rect area = clampedRect(x0, y0, x1 + 1, y1 + 1).intersected(s.bounds());
    s.fillRect(area, colour);
    return area.isEmpty() ? Rect{} : area;
}

long long isqrt(std::uint64_t n) {
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return static_cast<long long>(r);
}

// The rows of the ellipse inscribed in a w x h box. A pixel belongs to it when its centre lies
// within the ellipse whose half-axes are a quarter pixel short of the box's half-sides; in
// doubled coordinates about the box centre that is 4X²B² + 4Y²A² <= A²B², A = 2w - 1,
// B = 2h - 1. That gives the classic 10 x 10 disc of 76 pixels.
class EllipseRows {
  public:
    EllipseRows(long long w, long long h) : w_(w), h_(h) {}

    // The pixels of row j (0 .. h - 1) as offsets from the box's left edge.
    [[nodiscard]] Span row(long long j) const {
        if (j < 0 || j >= h_)
            return {};
        const long long a = 2 * w_ - 1;
        const long long b = 2 * h_ - 1;
        const long long y = 2 * j + 1 - h_;
        long long xMax = 0;
        if (a < (1LL << 31) && b < (1LL << 31)) {
            const Int128 room = Int128{a} * a * (Int128{b} * b - Int128{4} * y * y);
            if (room < 0)
                return {};
            xMax = isqrt(static_cast<std::uint64_t>(room / (Int128{4} * b * b)));
        } else {
            // Boxes this large only ever show a sliver; long double is more than exact enough.
            const long double ratio = static_cast<long double>(y) / static_cast<long double>(b);
            const long double room = 1.0L - 4.0L * ratio * ratio;
            if (room < 0)
                return {};
            xMax = static_cast<long long>(
                std::floor(static_cast<long double>(a) / 2 * std::sqrt(room)));
        }
        // X = 2i + 1 - w, so X has the parity of w + 1.
        if ((xMax - (w_ + 1)) % 2 != 0)
            --xMax;
        if (xMax < 0)
            return {};
        return {(w_ - 1 - xMax) / 2, (w_ - 1 + xMax) / 2};
    }

  private:
    long long w_;
    long long h_;
};

} // namespace

void RasterCanvas::changed(Rect area) {
    if (!area.isEmpty() && onChanged)
        onChanged(area);
}

void RasterCanvas::Rectangle(int left, int top, int right, int bottom) {
    long long l = std::min(left, right), r = std::max(left, right);
    long long t = std::min(top, bottom), b = std::max(top, bottom);
    if (l == r || t == b)
        return;
    --r; // Now the closed box l..r, t..b.
    --b;
    // The outline runs round the box's edge pixels as lines that leave out their last pixel;
    // round a single pixel every one of them is empty, and there is no inside.
    if (l == r && t == b)
        return;
    const Rgb ink = colorToRgb(GetPen().GetColor());
    Rect area;
    if (GetBrush().GetStyle() != bsClear && r - l >= 2 && b - t >= 2)
        area = area.united(
            fillBox(surface_, l + 1, t + 1, r - 1, b - 1, colorToRgb(GetBrush().GetColor())));
    area = area.united(fillBox(surface_, l, t, r, t, ink));
    area = area.united(fillBox(surface_, l, b, r, b, ink));
    area = area.united(fillBox(surface_, l, t, l, b, ink));
    area = area.united(fillBox(surface_, r, t, r, b, ink));
    changed(area);
}

void RasterCanvas::Ellipse(int left, int top, int right, int bottom) {
    const long long l = std::min(left, right), t = std::min(top, bottom);
    const long long w = static_cast<long long>(std::max(left, right)) - l;
    const long long h = static_cast<long long>(std::max(top, bottom)) - t;
    if (w == 0 || h == 0)
        return;
    const EllipseRows rows(w, h);
    const Rgb ink = colorToRgb(GetPen().GetColor());
    const bool filled = GetBrush().GetStyle() != bsClear;
    const Rgb paint = colorToRgb(GetBrush().GetColor());

    const long long firstRow = std::max(0LL, -t);
    const long long lastRow = std::min(h - 1, surface_.height() - 1 - t);
    for (long long j = firstRow; j <= lastRow; ++j) {
        const Span span = rows.row(j);
        if (span.isEmpty())
            continue;
        const Span above = rows.row(j - 1);
        const Span below = rows.row(j + 1);
        // The outline holds every pixel of the row that lacks a neighbour above or below.
        const long long innerFrom = std::max({span.from + 1, above.from, below.from});
        const long long innerTo = std::min({span.to - 1, above.to, below.to});
        const int y = static_cast<int>(t + j);
        if (innerFrom > innerTo) {
            surface_.fillSpan(y, l + span.from, l + span.to, ink);
            continue;
        }
        surface_.fillSpan(y, l + span.from, l + innerFrom - 1, ink);
        surface_.fillSpan(y, l + innerTo + 1, l + span.to, ink);
        if (filled)
            surface_.fillSpan(y, l + innerFrom, l + innerTo, paint);
    }
    changed(clampedRect(l, t, l + w, t + h).intersected(surface_.bounds()));
}

void RasterCanvas::FloodFill(int x, int y, TColor colour, TFillStyle style) {
    if (!surface_.bounds().contains({x, y}) || GetBrush().GetStyle() == bsClear)
        return;
    const Rgb target = colorToRgb(colour);
    auto belongs = [&](Rgb p) { return style == fsBorder ? p != target : p == target; };
    if (!belongs(surface_.pixel(x, y)))
        return;

    const int width = surface_.width();
    const Rgb paint = colorToRgb(GetBrush().GetColor());
    std::vector<bool> seen(static_cast<std::size_t>(width) *
                           static_cast<std::size_t>(surface_.height()));
    auto index = [width](int px, int py) {
        return static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(px);
    };
    auto open = [&](int px, int py) {
        return !seen[index(px, py)] && belongs(surface_.pixel(px, py));
    };

    // Scanline fill: each stacked seed grows into a whole row span, then seeds the rows
    // above and below it. Only pixels of the region are ever visited.
    std::vector<Point> seeds{{x, y}};
    Rect area;
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.x, seed.y))
            continue;
        int from = seed.x;
        int to = seed.x;
        while (from > 0 && open(from - 1, seed.y))
            --from;
        while (to < width - 1 && open(to + 1, seed.y))
            ++to;
        for (int px = from; px <= to; ++px)
            seen[index(px, seed.y)] = true;
        surface_.fillSpan(seed.y, from, to, paint);
        area = area.united({from, seed.y, to + 1, seed.y + 1});
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= surface_.height())
                continue;
            for (int px = from; px <= to; ++px) {
                // One seed for each run of open pixels is enough.
                if (open(px, ny) && (px == from || !open(px - 1, ny)))
                    seeds.push_back({px, ny});
            }
        }
    }
    changed(area);
}

void RasterCanvas::TextOut(int x, int y, std::string_view text) {
    // Text that starts this far away cannot reach the surface, and a painter's int geometry
    // would overflow on the way.
    constexpr int farAway = 1 << 24;
    if (!textPainter_ || text.empty() || surface_.width() == 0 || surface_.height() == 0 ||
        std::abs(x) > farAway || std::abs(y) > farAway)
        return;
    // A solid brush fills the cell under the glyphs; a clear one leaves all but their ink alone.
    Rect area;
    if (GetBrush().GetStyle() == bsSolid) {
        const Point cell = textPainter_->cell(text, GetFont());
        area = fillBox(surface_, x, y, static_cast<long long>(x) + cell.x - 1,
                       static_cast<long long>(y) + cell.y - 1, colorToRgb(GetBrush().GetColor()));
    }
    changed(area.united(
        textPainter_->paint(surface_, {x, y}, text, GetFont()).intersected(surface_.bounds())));
}

void RasterCanvas::LineTo(int x, int y) {
    const Point from = GetPenPos();
    SetPenPos({x, y});
    const long long dx = static_cast<long long>(x) - from.x;
    const long long dy = static_cast<long long>(y) - from.y;
    const long long steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    const long long majorStart = xMajor ? from.x : from.y;
    const long long minorStart = xMajor ? from.y : from.x;
    const long long majorSign = major > 0 ? 1 : -1;
    const long long majorLimit = xMajor ? surface_.width() : surface_.height();

    // Step i (0 .. steps - 1) lies at majorStart + i along the major axis; only the steps that
    // fall inside the surface are walked, so a line of any length costs at most its visible part.
    auto stepAt = [&](long long coordinate) { return (coordinate - majorStart) * majorSign; };
    long long first = std::max(0LL, std::min(stepAt(0), stepAt(majorLimit - 1)));
    long long last = std::min(steps - 1, std::max(stepAt(0), stepAt(majorLimit - 1)));
    const Rgb ink = colorToRgb(GetPen().GetColor());
    Rect area;
    for (long long i = first; i <= last; ++i) {
        // The exact minor offset is i * minor / steps. A tie goes to the smaller coordinate,
        // so a line and its reverse share their inner pixels.
        const Int128 twice = Int128{2} * i * minor;
        const Int128 den = Int128{2} * steps;
        const Int128 shifted = twice + steps - 1;
        Int128 offset = shifted / den;
        if (shifted % den != 0 && shifted < 0)
            --offset; // floor division
        const long long m = majorStart + i * majorSign;
        const long long n = minorStart + static_cast<long long>(offset);
        const long long px = xMajor ? m : n;
        const long long py = xMajor ? n : m;
        if (px < 0 || py < 0 || px >= surface_.width() || py >= surface_.height())
            continue;
        surface_.setPixel(static_cast<int>(px), static_cast<int>(py), ink);
        area = area.united({static_cast<int>(px), static_cast<int>(py), static_cast<int>(px) + 1,
                            static_cast<int>(py) + 1});
    }
    changed(area);
}

} // namespace vcl
