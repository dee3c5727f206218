#!/usr/bin/env bash
# Installs the build into a scratch root and checks what a desktop needs of it: the program,
# a valid desktop entry, icons under the name it gives, and valid AppStream metainfo.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
id=io.github.scatter.Scatter
share="$root/usr/share"
[ -x "$root/usr/bin/scatter" ] || fail "no program in bin"
desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" || fail "the metainfo is not valid"

icon=$(sed -n 's/^Icon=//p' "$share/applications/$id.desktop")
[ "$icon" = "$id" ] || fail "the desktop entry names the icon '$icon'"
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}px icon"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo does not launch the desktop entry"
echo PASS
