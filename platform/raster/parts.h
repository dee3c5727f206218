#pragma once

#include "platform/geometry.h"

#include <vector>

namespace vcl {

// The parts of a surface a press changed, joined where one copy of the box about two parts
// costs less than two copies: a copy costs its area in pixels, and each copy costs copyCost
// pixels more for the call itself. The parts come back in no particular order; together they
// cover every pixel the given parts cover.
[[nodiscard]] std::vector<Rect> fewerParts(std::vector<Rect> parts, long long copyCost);

} // namespace vcl
