#pragma once

// An independent reading of the field's rules, for checking what the program drew.

#include "platform/geometry.h"
#include "platform/system.h"

#include <array>
#include <memory>
#include <vector>

namespace model {

// The whole field as the rules describe it, kept beside the program to check it press by press.
class ModelField {
  public:
    // A rectangle START with an accepted count; returns the anchors it drew.
    std::vector<vcl::Point> rectangles(int count) {
        for (auto& column : *taken_)
            column.fill(false);
        std::vector<vcl::Point> anchors;
        while (static_cast<int>(anchors.size()) < count) {
            const vcl::Point a = pair();
            if ((*taken_)[a.x][a.y]) {
                ++rejected_;
                continue;
            }
            anchors.push_back(a);
            for (int j = 0; j < 17; ++j)
                for (int k = 0; k < 12; ++k)
                    (*taken_)[a.x + j][a.y + k] = true;
        }
        return anchors;
    }
    // A rectangle START whose count was rejected or did not convert.
    void clear() {
        for (auto& column : *taken_)
            column.fill(false);
    }
    // A point START with an accepted count; returns the cells of points 1 .. count.
    std::vector<vcl::Point> points(int count) {
        std::vector<vcl::Point> cells;
        while (static_cast<int>(cells.size()) < count) {
            const vcl::Point p = pair();
            if ((*taken_)[p.x][p.y]) {
                ++rejected_;
                continue;
            }
            cells.push_back(p);
            (*taken_)[p.x][p.y] = true;
        }
        return cells;
    }
    [[nodiscard]] bool taken(int x, int y) const { return (*taken_)[x][y]; }
    // How many drawn cells were taken, and drawn again, since the start.
    [[nodiscard]] int rejected() const { return rejected_; }

  private:
    vcl::Point pair() {
        const int x = generator_.next() % 480 + 1;
        return {x, generator_.next() % 480 + 1};
    }

    vcl::RandomGenerator generator_;
    int rejected_ = 0;
    std::unique_ptr<std::array<std::array<bool, 500>, 500>> taken_ =
        std::make_unique<std::array<std::array<bool, 500>, 500>>();
};

} // namespace model
