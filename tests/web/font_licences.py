#!/usr/bin/python3
"""Checks that each face the page ships is WOFF2, as its name says, and sits beside its own
licence.

    font_licences.py FONTS_FOLDER

FONTS_FOLDER is build/web/site/fonts. Each NAME.woff2 there is traced back to the installed font
it was cut from, by the name records a subset keeps (copyright and version), and so to
the Debian package that installed it; LICENSE-NAME.txt beside it must end with that package's
copyright file, as it ships it. Run with Debian's own interpreter, which has fontTools and brotli.
"""

import glob
import os
import subprocess
import sys

from fontTools.ttLib import TTCollection, TTFont

# The name records a subset keeps as they were: copyright and version (the licence's own record
# may be left out, since LICENSE-NAME.txt carries it).
KEPT_NAMES = (0, 5)
SYSTEM_FONTS = "/usr/share/fonts"


def identity(font):
    names = font["name"]
    return tuple(names.getDebugName(number) for number in KEPT_NAMES)


def installed_fonts():
    """(path, identity) of every face installed in the system's font folder."""
    for path in sorted(glob.glob(os.path.join(SYSTEM_FONTS, "**", "*"), recursive=True)):
        extension = os.path.splitext(path)[1].lower()
        if extension in (".ttf", ".otf"):
            yield path, identity(TTFont(path, lazy=True))
        elif extension == ".ttc":
            for font in TTCollection(path, lazy=True).fonts:
                yield path, identity(font)


def package_of(path):
    said = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True,
                          text=True, check=True).stdout
    return said.split(":")[0]


def problems_of(folder):
    faces = sorted(glob.glob(os.path.join(folder, "*.woff2")))
    if not faces:
        return ["no face in %s" % folder]
    installed = list(installed_fonts())
    problems = []
    for face in faces:
        name = os.path.splitext(os.path.basename(face))[0]
        with open(face, "rb") as data:
            if data.read(4) != b"wOF2":
                problems.append("%s.woff2 is not WOFF2" % name)
        own = identity(TTFont(face, lazy=True))
        if None in own:
            problems.append("%s.woff2 keeps no copyright or version record" % name)
            continue
        packages = sorted({package_of(path) for path, each in installed if each == own})
        if len(packages) != 1:
            problems.append("%s.woff2 is cut from a face of %s" % (
                name, " or ".join(packages) if packages else "no installed package"))
            continue
        licence = os.path.join(folder, "LICENSE-%s.txt" % name)
        if not os.path.exists(licence):
            problems.append("%s.woff2 has no %s beside it" % (name, os.path.basename(licence)))
            continue
        with open("/usr/share/doc/%s/copyright" % packages[0], encoding="utf-8") as text:
            expected = text.read()
        with open(licence, encoding="utf-8") as text:
            shipped = text.read()
        if not shipped.endswith(expected):
            problems.append("%s does not end with the copyright file of %s, which %s.woff2 "
                            "is cut from" % (os.path.basename(licence), packages[0], name))
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = problems_of(sys.argv[1])
    for problem in problems:
        print("FAIL: %s" % problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("PASS: each face WOFF2, beside the licence of its package")


if __name__ == "__main__":
    main()
