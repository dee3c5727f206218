#include "parts.h"

#include <cstddef>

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

} // namespace vcl
