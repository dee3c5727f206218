#!/usr/bin/env bash
# scripts/build-deb.sh's check that the package's dependencies bring the captions' glyphs, given
# Depends fields as the package might have them, on this system's installed fonts: only a clause
# whose every alternative installs a font with all the glyphs will do. And debian/control's own Depends
# must pass it.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
command -v dpkg >/dev/null && command -v fc-list >/dev/null || { echo "SKIP: needs dpkg and fontconfig"; exit 77; }
source "$here/scripts/lib/caption-fonts.sh"
failures=0

kai="fonts-arphic-bkai00mp | fonts-arphic-ukai"
# Depends => the clause that must be named, or "" where the check must refuse
cases=(
    "libc6 (>= 2.34), libqt6widgets6 (>= 6.1.2), fonts-liberation | fonts-liberation2 => "
    "libc6 (>= 2.34), $kai, fonts-liberation | fonts-liberation2 => $kai"
    "fonts-arphic-ukai => fonts-arphic-ukai"
    "fonts-arphic-ukai | fonts-liberation => "
    "fonts-arphic-ukai | fonts-not-installed-here => "
    " => "
)
for row in "${cases[@]}"; do
    depends=${row% => *} expected=${row##* => }
    status=0
    said=$(caption_fonts_come_with "$depends" 2>&1) || status=$?
    if [ -n "$expected" ]; then
        [ "$status" = 0 ] && [ "$said" = "$expected" ] || {
            echo "FAIL: Depends: $depends: status $status, said '$said', not '$expected'" >&2
            failures=$((failures + 1))
        }
    elif [ "$status" = 0 ] || ! grep -q "the captions would show as boxes" <<<"$said"; then
        echo "FAIL: Depends: $depends: let through, saying '$said'" >&2
        failures=$((failures + 1))
    fi
done
# The package's own: what debian/control writes out itself (the build adds the libraries) must
# bring the captions' glyphs, as scripts/build-deb.sh would find only in CI.
control=$(sed -n '/^Depends:/,/^[^ ]/{s/^Depends://;/^[^ ]/d;p}' "$here/debian/control" | tr -d '\n' |
    sed 's/\${[^}]*}//g')
said=$(caption_fonts_come_with "$control" 2>&1) ||
    { echo "FAIL: debian/control's Depends bring no font for the captions: $said" >&2; failures=$((failures + 1)); }
[ "$failures" = 0 ] && echo "PASS: ${#cases[@]} Depends fields judged, and debian/control's brings $said"
