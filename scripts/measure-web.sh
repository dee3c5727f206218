#!/usr/bin/env bash
# The browser build's figures (README, "In a browser"): the size of the site, raw and gzipped;
# the time from navigation to the first frame against a yardstick page over PAIRS pairs; and
# what a press costs against the page's own erase.
#   scripts/measure-web.sh [PAIRS]     (21 unless told)
# Needs what ./test.sh installs and builds (cmake --workflow --preset web).
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
[ -f "$site/scatter.wasm" ] || { echo "No $site yet: build it with cmake --workflow --preset web" >&2; exit 1; }
size() { local raw gz; raw=$(cat "$@" | wc -c); gz=$(for f in "$@"; do gzip -9 -c "$f"; done | wc -c); printf '%-28s %7d bytes raw, %7d gzipped\n' "$label" "$raw" "$gz"; }
label=wasm size "$site/scatter.wasm"
label=JS size "$site/scatter.js"
label=fonts size "$site"/fonts/*.woff2
label="page (HTML, CSS, start.js, icon)" size "$site/index.html" "$site/page.css" "$site/start.js" "$site/icon.png"
label="licence texts" size "$site"/fonts/LICENSE-*.txt
label="whole site" size $(find "$site" -type f | sort)
NODE_PATH=build/web/npm/node_modules node tests/perf/web_measure.js "$site" "${1:-21}" 2>&1 |
    grep -v 'unexpected operator'
