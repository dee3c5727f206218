#!/usr/bin/env python3
"""Writes a Windows icon (.ico) holding the given PNG files, one image a size.

  make_icon.py OUT.ico IMAGE.png...

Each image goes in as the PNG it is, which every Windows since Vista reads at any size.
"""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def icon(images):
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, bodies = b"", b""
    for data in images:
        width, height = png_size(data)
        if width > 256 or height > 256:
            raise ValueError("an icon image is at most 256 x 256")
        # A size of 256 is written as 0; 32 bits a pixel, one plane.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset + len(bodies))
        bodies += data
    return header + entries + bodies


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    images = []
    for path in argv[2:]:
        with open(path, "rb") as f:
            images.append(f.read())
    images.sort(key=lambda data: png_size(data)[0])
    with open(argv[1], "wb") as f:
        f.write(icon(images))


if __name__ == "__main__":
    main(sys.argv)
