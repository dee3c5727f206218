#!/usr/bin/env python3
"""Judges the text in one rectangle of a screenshot (a binary PPM) of the window.

  glyphs.py FILE X Y WIDTH HEIGHT

prints 'text' when there is ink and no missing-glyph box, 'boxes N' when N of the shapes are
the hollow boxes a font draws for a character it lacks, and 'empty' when nothing is drawn.
"""
import sys

from shot import Shot


def shapes(shot, left, top, width, height):
    """The 8-connected groups of dark pixels in the rectangle, each a set of (x, y)."""
    ink = {(x, y) for y in range(top, top + height) for x in range(left, left + width) if shot.dark(x, y)}
    groups = []
    while ink:
        group, frontier = set(), [ink.pop()]
        while frontier:
            x, y = frontier.pop()
            group.add((x, y))
            for near in ((x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)):
                if near in ink:
                    ink.remove(near)
                    frontier.append(near)
        groups.append(group)
    return groups


def is_box(group):
    """A missing glyph: the outline of an upright rectangle, one pixel thick, and nothing inside."""
    xs, ys = [x for x, _ in group], [y for _, y in group]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    if right - left < 3 or bottom - top < 5:
        return False
    outline = {(x, y) for x in range(left, right + 1) for y in (top, bottom)}
    outline |= {(x, y) for y in range(top, bottom + 1) for x in (left, right)}
    return group <= outline and len(group) >= 0.9 * len(outline)


def judge(shot, left, top, width, height):
    groups = shapes(shot, left, top, width, height)
    if not groups:
        return "empty"
    boxes = sum(is_box(group) for group in groups)
    return f"boxes {boxes}" if boxes else "text"


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    print(judge(Shot(argv[1]), *map(int, argv[2:])))


if __name__ == "__main__":
    main(sys.argv)
