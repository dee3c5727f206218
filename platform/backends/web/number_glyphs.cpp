// The points' numbers as the Linux build draws them (made by tests/number_glyphs.cpp,
// through scripts/make-number-glyphs.sh; the number-glyphs test makes them again).

#include "number_glyphs.h"

namespace vcl {

// clang-format off
const NumberGlyphs numberGlyphs = {"MS Sans Serif", 13, {{
        {"1", {7, 15}, {1, 2, 7, 12},
         "..#..."
         ".##..."
         "#.#..."
         "..#..."
         "..#..."
         "..#..."
         "..#..."
         "..#..."
         "..#..."
         "######"},
        {"2", {7, 15}, {1, 2, 6, 12},
         ".###."
         "#...#"
         "....#"
         "....#"
         "...##"
         "..##."
         ".##.."
         ".#..."
         "#...."
         "#####"},
        {"3", {7, 15}, {1, 2, 6, 12},
         ".###."
         "#...#"
         "....#"
         "....#"
         "..##."
         "....#"
         "....#"
         "#...#"
         "#...#"
         ".###."},
        {"4", {7, 15}, {0, 2, 7, 12},
         "....#.."
         "...##.."
         "...##.."
         "..#.#.."
         "..#.#.."
         ".#..#.."
         ".#..#.."
         "#######"
         "....#.."
         "....#.."},
        {"5", {7, 15}, {1, 2, 6, 12},
         "#####"
         "#...."
         "#...."
         "#...."
         "####."
         "#...#"
         "....#"
         "....#"
         "#...#"
         ".###."},
}}};
// clang-format on

} // namespace vcl
