#!/usr/bin/env python3
"""Reads a screenshot of the window (a binary PPM) the way a user looks at it.

  shot.py first-field FILE N  how many field pixels differ from the first START's N rectangles
  shot.py empty FILE          'yes' when nothing is drawn on the field
  shot.py discs FILE          the centres of the black 10 x 10 discs, one "x y" a line
  shot.py verdict FILE X Y    'ok', 'error' or 'empty' for the verdict label whose top-left is X, Y
  shot.py lines FILE          how many discs have a line leaving them
  shot.py same-field A B      how many field pixels differ between two shots, the points'
                              numbers aside (another window system draws other glyphs)
  shot.py whole-field A B     how many field pixels differ between two shots, numbers and all
"""
import sys

FIELD_RIGHT = 680  # the control column starts here


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6", "expected a binary PPM"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, pixels


class Shot:
    def __init__(self, path):
        self.width, self.height, self.pixels = load(path)

    def rgb(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return (240, 240, 240)
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def black(self, x, y):
        return self.rgb(x, y) == (0, 0, 0)

    def dark(self, x, y):
        return sum(self.rgb(x, y)) < 3 * 128


class Generator:
    """The program's random generator (PCG32 from its fixed start), written out again here."""
    MASK = (1 << 64) - 1

    def __init__(self):
        self.state = 0x853C49E6748FEA9B

    def next(self):
        old = self.state
        self.state = (old * 6364136223846793005 + 1442695040888963407) & self.MASK
        shifted = (((old >> 18) ^ old) >> 27) & 0xFFFFFFFF
        rotation = old >> 59
        return (((shifted >> rotation) | (shifted << ((32 - rotation) & 31))) & 0xFFFFFFFF) >> 1


def first_field(count):
    """The anchors of the first rectangle START after launch."""
    generator, taken, anchors = Generator(), set(), []
    while len(anchors) < count:
        a, b = generator.next() % 480 + 1, generator.next() % 480 + 1
        if (a, b) in taken:
            continue
        anchors.append((a, b))
        taken.update((a + j, b + k) for j in range(17) for k in range(12))
    return anchors


def field_differences(shot, anchors):
    """Pixels of the field that differ from white rectangles drawn at the anchors, in order."""
    expected = {}
    for a, b in anchors:
        left, top = a + 50, b + 50
        for y in range(top, top + 10):
            for x in range(left, left + 15):
                edge = x in (left, left + 14) or y in (top, top + 9)
                expected[(x, y)] = (0, 0, 0) if edge else (255, 255, 255)
    return sum(shot.rgb(x, y) != expected.get((x, y), (240, 240, 240))
               for y in range(shot.height) for x in range(FIELD_RIGHT))


def empty_field(shot):
    return all(shot.rgb(x, y) == (240, 240, 240) for y in range(shot.height) for x in range(FIELD_RIGHT))


DISC = ["...####...", "..######..", ".########.", "##########", "##########",
        "##########", "##########", ".########.", "..######..", "...####..."]


def discs(shot):
    found = []
    for y in range(shot.height - 10):
        for x in range(FIELD_RIGHT - 10):
            if not shot.black(x + 3, y) or shot.black(x + 2, y) or shot.black(x + 3, y - 1):
                continue
            if all(shot.black(x + i, y + j) == (DISC[j][i] == "#") or DISC[j][i] == "."
                   for j in range(10) for i in range(10)) and not shot.black(x, y) and not shot.black(x + 9, y):
                found.append((x + 5, y + 5))
    return found


def verdict(shot, left, top):
    ink = [x for y in range(top, top + 16) for x in range(left, left + 40) if shot.dark(x, y)]
    if not ink:
        return "empty"
    return "ok" if max(ink) - left < 20 else "error"


def lines(shot):
    joined = 0
    for cx, cy in discs(shot):
        leaving = [all(shot.black(cx + d * s, cy) for s in range(5, 9)) for d in (-1, 1)]
        leaving += [all(shot.black(cx, cy + d * s) for s in range(5, 9)) for d in (-1, 1)]
        joined += any(leaving)
    return joined


def number_cells(shot):
    """The pixels where the points' numbers may stand: each number's cell starts 15 pixels left
    of its disc's centre and 8 above it, and is at most 10 wide and 16 high."""
    cells = set()
    for cx, cy in discs(shot):
        cells.update((x, y) for x in range(cx - 16, cx - 5) for y in range(cy - 9, cy + 9))
    return cells


def same_field_differences(a, b, aside=frozenset()):
    return sum(a.rgb(x, y) != b.rgb(x, y) and (x, y) not in aside
               for y in range(max(a.height, b.height)) for x in range(FIELD_RIGHT))


def main(argv):
    command, shot = argv[1], Shot(argv[2])
    if command == "first-field":
        print(field_differences(shot, first_field(int(argv[3]))))
    elif command == "empty":
        print("yes" if empty_field(shot) else "no")
    elif command == "discs":
        for x, y in discs(shot):
            print(x, y)
    elif command == "verdict":
        print(verdict(shot, int(argv[3]), int(argv[4])))
    elif command == "lines":
        print(lines(shot))
    elif command == "same-field":
        other = Shot(argv[3])
        print(same_field_differences(shot, other, number_cells(shot) | number_cells(other)))
    elif command == "whole-field":
        print(same_field_differences(shot, Shot(argv[3])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
