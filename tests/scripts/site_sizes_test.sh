#!/usr/bin/env bash
# The sizes docs/web.md gives of the browser build's site (its table of figures, made on
# Debian 12 by scripts/measure-web.sh, which measures them the same way: bytes, and gzip -9 of
# each file), held against this build: each within 5 % (and half a kilobyte, the figure's
# rounding). Skipped on another release, whose emscripten makes other sizes.
#   site_sizes_test.sh SITE DOC
set -euo pipefail
site=$1 doc=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
release=$(. /etc/os-release 2>/dev/null && echo "${ID:-}-${VERSION_ID:-}")
[ "$release" = debian-12 ] || { echo "the sizes in $doc are Debian 12's, and this is ${release:-another system}"; exit 77; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

raw() { cat "$@" | wc -c; }
gzipped() { local file; for file; do gzip -9 -c "$file"; done | wc -c; }
# Whether BYTES is about QUOTED kilobytes.
about() { local bytes=$1 quoted=$2 slack; slack=$((quoted * 50 + 500)); [ "$bytes" -ge $((quoted * 1000 - slack)) ] && [ "$bytes" -le $((quoted * 1000 + slack)) ]; }
# The figures of the row whose first cell starts with LABEL: "N KB, M KB gzipped" (and, after
# a " / ", a second pair for the second group of files).
figures() { grep -F "| $1" "$doc" | head -n 1 | sed 's/^|[^|]*|//' | grep -oE '[0-9]+ KB' | grep -oE '[0-9]+' | paste -sd ' '; }
# LABEL => the files it counts (relative to the site; a second group after "; ")
rows=(
    '`scatter.wasm` => scatter.wasm'
    '`scatter.js` => scatter.js'
    'fonts (two woff2) => fonts/*.woff2'
    'HTML (with => index.html page.css start.js icon.png; fonts/LICENSE-*.txt'
    'manifest, `sw.js` => manifest.webmanifest sw.js icon-*.png'
    'whole site => *'
)
cd "$site"
for row in "${rows[@]}"; do
    label=${row%% => *} groups=${row#* => }
    read -r -a quoted <<<"$(figures "$label")"
    [ "${#quoted[@]}" -ge 2 ] || { fail "$doc has no sizes for '$label'"; continue; }
    i=0
    IFS=';' read -r -a parts <<<"$groups"
    for part in "${parts[@]}"; do
        # The whole site is its files, not the compressed copies beside them that a server may
        # send in their place.
        if [ "$part" = " *" ] || [ "$part" = "*" ]; then
            mapfile -t files < <(find . -type f ! -name '*.br' ! -name '*.gz' | sort)
        else read -r -a files <<<"$part"; fi
        bytes=$(raw ${files[@]}) packed=$(gzipped ${files[@]})
        about "$bytes" "${quoted[i]}" || fail "'$label' ($part): $bytes bytes, not about ${quoted[i]} KB as $doc says"
        about "$packed" "${quoted[i + 1]}" || fail "'$label' ($part): $packed bytes gzipped, not about ${quoted[i + 1]} KB as $doc says"
        echo "${label}${part:+ ($part)}: $bytes bytes, $packed gzipped; $doc: ${quoted[i]} KB, ${quoted[i + 1]} KB"
        i=$((i + 2))
    done
done
[ "$failures" = 0 ] && echo PASS
