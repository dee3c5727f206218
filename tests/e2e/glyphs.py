#!/usr/bin/env python3
"""Judges the text in one rectangle of a screenshot (a binary PPM) of the window.

  glyphs.py FILE X Y WIDTH HEIGHT

prints 'text' when there is ink and no missing-glyph box, 'boxes N' when it holds N of the
hollow boxes a font draws for a character it lacks, and 'empty' when nothing is drawn.
"""
import sys

from shot import Shot


# A font draws a character it lacks as a hollow upright box about as tall as a capital: at
# the captions' 16 pixels, 8 or more. Boxes may stand edge to edge, so they are found as
# outlines, not as separate shapes.
MIN_BOX_HEIGHT = 8
MIN_BOX_WIDTH = 4


def is_box(ink, left, top, right, bottom):
    """Whether ink outlines this rectangle, one pixel thick, with nothing inside it."""
    edges = all((x, y) in ink for x in range(left, right + 1) for y in (top, bottom))
    edges = edges and all((x, y) in ink for y in range(top, bottom + 1) for x in (left, right))
    return edges and not any((x, y) in ink for x in range(left + 1, right) for y in range(top + 1, bottom))


def boxes(ink):
    """The boxes in the ink, each as (left, top, right, bottom)."""
    found = []
    for left, top in sorted(ink):
        right = left + MIN_BOX_WIDTH - 1
        while (right, top) in ink:
            bottom = top + MIN_BOX_HEIGHT - 1
            while (left, bottom) in ink:
                if is_box(ink, left, top, right, bottom):
                    found.append((left, top, right, bottom))
                bottom += 1
            right += 1
    return found


def judge(shot, left, top, width, height):
    ink = {(x, y) for y in range(top, top + height) for x in range(left, left + width) if shot.dark(x, y)}
    if not ink:
        return "empty"
    count = len(boxes(ink))
    return f"boxes {count}" if count else "text"


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    print(judge(Shot(argv[1]), *map(int, argv[2:])))


if __name__ == "__main__":
    main(sys.argv)
