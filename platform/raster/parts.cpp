#include "parts.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace vcl {

namespace {

long long area(const Rect& r) {
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

} // namespace

std::vector<Rect> fewerParts(std::vector<Rect> parts, long long copyCost) {
    std::erase_if(parts, [](const Rect& r) { return r.isEmpty(); });
    // A join can bring a box next to another, so the pairs are looked at again until none joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const Rect both = parts[i].united(parts[j]);
                if (area(both) > area(parts[i]) + area(parts[j]) + copyCost)
                    continue;
                parts[i] = both;
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                j = i;
                joined = true;
            }
    }
    return parts;
}

bool appendFills(const Surface& surface, Rect part, std::size_t mostFills,
                 std::vector<Fill>& fills) {
    const Rect shown = part.intersected(surface.bounds());
    const std::size_t first = fills.size();
    // The fills that reach the row above and those that reach this one, left to right: kept
    // from one call to the next, as a press makes many and allocates nothing for them.
    thread_local std::vector<std::size_t> above;
    thread_local std::vector<std::size_t> here;
    above.clear();
    for (int y = shown.top; y < shown.bottom; ++y) {
        const std::uint32_t* row = surface.data() + static_cast<std::size_t>(y) *
                                                        static_cast<std::size_t>(surface.width());
        here.clear();
        std::size_t next = 0;
        for (int x = shown.left; x < shown.right;) {
            const Rgb colour{row[x]};
            int end = x + 1;
            while (end < shown.right && row[end] == colour.value)
                ++end;
            while (next < above.size() && fills[above[next]].area.left < x)
                ++next;
            Fill* stacked = next < above.size() ? &fills[above[next]] : nullptr;
            if (stacked && stacked->area.left == x && stacked->area.right == end &&
                stacked->colour == colour) {
                stacked->area.bottom = y + 1;
                here.push_back(above[next]);
            } else if (fills.size() - first == mostFills) {
                fills.resize(first);
                return false;
            } else {
                here.push_back(fills.size());
                fills.push_back({{x, y, end, y + 1}, colour});
            }
            x = end;
        }
        std::swap(above, here);
    }
    return true;
}

bool worthFilling(const Surface& surface, Rect part, Rgb erased) {
    const Rect shown = part.intersected(surface.bounds());
    if (shown.isEmpty())
        return true;
    for (const int y : {shown.top, shown.bottom - 1})
        for (const int x : {shown.left, shown.right - 1})
            if (surface.pixel(x, y) == erased)
                return false;
    return true;
}

} // namespace vcl
