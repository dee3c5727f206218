#!/usr/bin/python3
"""Makes the page's two fonts: subsets of Debian's Kai face and of Liberation Sans, as woff2,
with their licence texts beside them.

    make-web-fonts.py OUTPUT_FOLDER

Run with Debian's own interpreter (/usr/bin/python3), which has fontTools (python3-fonttools)
and brotli (python3-brotli).

Liberation Sans 2 is under the SIL Open Font License 1.1 with "Liberation" as its Reserved Font
Name. A subset is a Modified Version, which may not present that name to users, so the subset's
name table calls it "Scatter Sans" instead. Its copyright notice and the licence stay. The
Arphic Public License asks a derivative to keep that licence and nothing of its name, so the
Kai subset keeps its names. The licence itself is in LICENSE-kai.txt beside the subset: the
subset leaves out the copy in the face's name table, which is most of its weight.
"""

import logging
import os
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Every character the captions and verdicts can show, in the Kai face.
KAI_TEXT = "矩形數30-50點數2-5ok錯誤0123456789"
# The entries, buttons, numbers and the error box, in the sans face: printable ASCII, Latin-1,
# and the punctuation a message may hold.
SANS_CODEPOINTS = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x2212]

KAI_CANDIDATES = [
    ("/usr/share/fonts/truetype/arphic-bkai00mp/bkai00mp.ttf", 0),  # AR PL KaitiM Big5
    ("/usr/share/fonts/truetype/arphic/ukai.ttc", 3),  # AR PL UKai TW
]
# Liberation 2 (OFL): Debian 12 has it in fonts-liberation2, Debian 13 in fonts-liberation. The
# 1.x faces of Debian 12's fonts-liberation are under another licence and are never taken.
SANS_CANDIDATES = [
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
]

SANS_FAMILY = "Scatter Sans"
RESERVED_NAME = "Liberation"


def first_existing(candidates, accept=lambda path: True):
    for candidate in candidates:
        path = candidate[0] if isinstance(candidate, tuple) else candidate
        if os.path.exists(path) and accept(path):
            return candidate
    sys.exit("make-web-fonts: none of these fonts is installed: %s" % ", ".join(
        c[0] if isinstance(c, tuple) else c for c in candidates))


def is_ofl(path):
    licence = TTFont(path, lazy=True)["name"].getDebugName(13) or ""
    return "Open Font License" in licence


# The name records a subset keeps: copyright, the names, version, and the licence's notice and
# address (13, 14) unless told otherwise.
NAME_IDS = [0, 1, 2, 3, 4, 5, 6, 13, 14, 16, 17]


def subset_font(source, number, unicodes, name_ids=NAME_IDS):
    options = subset.Options()
    # The browser smooths the glyphs itself: the hinting instructions would only add weight.
    options.hinting = False
    options.drop_tables += ["FFTM"]
    options.name_IDs = name_ids
    options.name_languages = [0x409, 0x404, 0]
    options.notdef_outline = True
    options.font_number = number
    font = subset.load_font(source, options, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    # What save writes: WOFF2, which brotli compresses (the subsetter's own flavor option is
    # for its save_font alone).
    font.flavor = "woff2"
    return font


def rename(font, family):
    """Gives the font a family name of its own wherever its name table presents one."""
    postscript = family.replace(" ", "")
    names = {1: family, 2: "Regular", 3: postscript + "-Regular", 4: family,
             6: postscript + "-Regular", 16: family, 17: "Regular"}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [postscript + "-Regular"]


def presented_names(font):
    return [record.toUnicode() for record in font["name"].names
            if record.nameID in (1, 3, 4, 6, 16, 17)]


def copyright_file(path):
    """The Debian copyright file of the package that installed the font."""
    package = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True,
                             text=True, check=True).stdout.split(":")[0]
    with open("/usr/share/doc/%s/copyright" % package, encoding="utf-8") as text:
        return package, text.read()


def write_licence(output, font_file, source, note):
    package, text = copyright_file(source)
    with open(output, "w", encoding="utf-8") as licence:
        licence.write("%s is a subset of %s from Debian's %s.\n%s\n\n" % (
            font_file, os.path.basename(source), package, note))
        licence.write("Debian's copyright file of %s follows.\n\n" % package)
        licence.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    logging.getLogger("fontTools").setLevel(logging.WARNING)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    kai_path, kai_number = first_existing(KAI_CANDIDATES)
    kai = subset_font(kai_path, kai_number, sorted({ord(c) for c in KAI_TEXT}),
                      [number for number in NAME_IDS if number not in (13, 14)])
    kai.save(os.path.join(folder, "kai.woff2"))
    write_licence(os.path.join(folder, "LICENSE-kai.txt"), "kai.woff2", kai_path,
                  "Only the glyphs of the program's captions and verdicts are kept, and the "
                  "licence is left out of its name table; it is distributed under the Arphic "
                  "Public License below.")

    sans_path = first_existing(SANS_CANDIDATES, is_ofl)
    sans = subset_font(sans_path, 0, SANS_CODEPOINTS)
    rename(sans, SANS_FAMILY)
    left = [name for name in presented_names(sans) if RESERVED_NAME.lower() in name.lower()]
    if left:
        sys.exit("make-web-fonts: the subset still presents the reserved name: %s" % left)
    sans.save(os.path.join(folder, "sans.woff2"))
    write_licence(os.path.join(folder, "LICENSE-sans.txt"), "sans.woff2", sans_path,
                  "It keeps the glyphs of Latin-1 and common punctuation. As a Modified Version "
                  "under the SIL Open Font License 1.1 it does not use the Reserved Font Name "
                  "\"%s\": its name table calls it \"%s\". It is distributed under that "
                  "licence, given below." % (RESERVED_NAME, SANS_FAMILY))


if __name__ == "__main__":
    main()
