#!/usr/bin/python3
"""Writes beside each of the site's files its compressed copies, NAME.br (brotli) and NAME.gz
(gzip), which a server sends in place of the file to a browser that takes that encoding: the
site's own server (tests/web/server.js, which scripts/serve-web.sh runs) does, and so do nginx
(gzip_static, brotli_static) and other static servers. A file that neither makes at least a
twentieth smaller (a PNG, a WOFF2 face) gets none, and any copy an earlier build left of it goes.
The copies carry no time or name: the same file gives the same bytes.

    compress.py SITE FILE...

Run with Debian's own interpreter (/usr/bin/python3), which has brotli (python3-brotli).
"""

import gzip
import os
import sys

import brotli


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site = sys.argv[1]
    for name in sys.argv[2:]:
        path = os.path.join(site, name)
        with open(path, "rb") as original:
            data = original.read()
        for ending, compressed in ((".br", brotli.compress(data, quality=11)),
                                   (".gz", gzip.compress(data, compresslevel=9, mtime=0))):
            copy = path + ending
            if len(compressed) * 20 <= len(data) * 19:
                with open(copy, "wb") as out:
                    out.write(compressed)
            elif os.path.exists(copy):
                os.remove(copy)


if __name__ == "__main__":
    main()
