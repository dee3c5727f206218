#!/usr/bin/env bash
# The browser build's figures (docs): the size of the site, raw, gzipped and as served; the
# time from navigation to the first frame against a plain page over PAIRS pairs, by the pages'
# own marks, by a watcher of the measurement's and by the browser's first contentful paint, and
# the program ready for a press; on loopback, what a press costs against the page's own erase,
# PAIRS pairs of samples (at least 11) on a clock of 5 us steps; on a network, what a first visit
# downloads. NETWORK is loopback, fast-4g, slow-4g (Chromium's profiles) or second-visit (the
# page opened again, on fast 4G). It prints the load average before and after: on a shared
# machine, pin it to a few cores. SITE is another build's site to measure the same way.
#   scripts/measure-web.sh [PAIRS [NETWORK [SITE]]]     (21 pairs, loopback, build/web/site)
#   taskset -c 8-11 scripts/measure-web.sh 11 fast-4g
# Needs what ./test.sh installs and builds (cmake --workflow --preset web).
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-21} network=${2:-loopback} site=${3:-build/web/site}
[ -f "$site/scatter.wasm" ] || { echo "No $site yet: build it with cmake --workflow --preset web" >&2; exit 1; }
# Raw, gzipped, and as served: the smallest of the file and what the site keeps of it compressed.
served() { local f=$1 best n; best=$(wc -c <"$f"); for n in "$f.br" "$f.gz"; do [ -f "$n" ] && best=$(( $(wc -c <"$n") < best ? $(wc -c <"$n") : best )); done; echo "$best"; }
size() {
    local raw gz kept=0 f
    raw=$(cat "$@" | wc -c); gz=$(for f in "$@"; do gzip -9 -c "$f"; done | wc -c)
    for f in "$@"; do kept=$((kept + $(served "$f"))); done
    printf '%-32s %7d bytes raw, %7d gzipped, %7d as served\n' "$label" "$raw" "$gz" "$kept"
}
label=wasm size "$site/scatter.wasm"
label=JS size "$site/scatter.js"
label=fonts size "$site"/fonts/*.woff2
label="page (HTML, CSS, start.js, icon)" size "$site/index.html" "$site/page.css" "$site/start.js" "$site/icon.png"
label="licence texts" size "$site"/fonts/LICENSE-*.txt
label="manifest, sw.js, app icons" size "$site/manifest.webmanifest" "$site/sw.js" "$site"/icon-*.png
label="whole site" size $(find "$site" -type f ! -name '*.br' ! -name '*.gz' | sort)
NODE_PATH=build/web/npm/node_modules node tests/perf/web_measure.js "$site" "$pairs" "$network" 2>&1 |
    grep -v 'unexpected operator'
