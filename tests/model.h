#pragma once

// An independent reading of the rectangle rules, for checking what the program drew.

#include "platform/geometry.h"
#include "platform/system.h"

#include <array>
#include <memory>
#include <vector>

namespace model {

// What one rectangle START gives from the generator's current state: the anchors in order,
// and how many draws landed on taken cells.
struct ModelRun {
    std::vector<vcl::Point> anchors;
    int rejected = 0;
};

inline ModelRun modelRectangles(vcl::RandomGenerator& generator, int count) {
    using Grid = std::array<std::array<bool, 500>, 500>;
    auto taken = std::make_unique<Grid>();
    auto cell = [&] { return generator.next() % 480 + 1; };
    ModelRun run;
    while (static_cast<int>(run.anchors.size()) < count) {
        const int a = cell();
        const int b = cell();
        if ((*taken)[a][b]) {
            ++run.rejected;
            continue;
        }
        run.anchors.push_back({a, b});
        for (int j = 0; j < 17; ++j)
            for (int k = 0; k < 12; ++k)
                (*taken)[a + j][b + k] = true;
    }
    return run;
}

} // namespace model
