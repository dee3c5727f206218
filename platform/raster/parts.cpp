#include "parts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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
    for (int y = shown.top; y < shown.bottom; ++y) {
        const std::uint32_t* row = surface.data() + static_cast<std::size_t>(y) *
                                                        static_cast<std::size_t>(surface.width());
        for (int x = shown.left; x < shown.right;) {
            const Rgb colour{row[x]};
            int end = x + 1;
            while (end < shown.right && row[end] == colour.value)
                ++end;
            // The fills so far are few: a look through them all for one to stack onto costs
            // less than keeping a list of those that reach this row.
            const auto stacked = std::find_if(fills.begin() + static_cast<std::ptrdiff_t>(first),
                                              fills.end(), [&](const Fill& f) {
                                                  return f.area.bottom == y && f.area.left == x &&
                                                         f.area.right == end && f.colour == colour;
                                              });
            if (stacked != fills.end()) {
                stacked->area.bottom = y + 1;
            } else if (fills.size() - first == mostFills) {
                fills.resize(first);
                return false;
            } else {
                fills.push_back({{x, y, end, y + 1}, colour});
            }
            x = end;
        }
    }
    return true;
}

} // namespace vcl
