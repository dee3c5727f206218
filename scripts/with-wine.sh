#!/usr/bin/env bash
# Runs one command with a fresh Wine prefix of its own, which is removed again afterwards,
# also when the command fails or the script is interrupted.
#   scripts/with-wine.sh ctest --preset windows    every Windows test in one prefix
#   scripts/with-wine.sh build/windows/x.exe ARGS  one Windows program, with a prefix of its own
# A Windows program (*.exe) runs under Wine's 64-bit loader; anything else runs as it is, with
# WINEPREFIX set and SCATTER_WINE naming the loader. Called again inside such a command (as
# ctest's emulator, say), it uses the prefix it is already in.
# The prefix maps the program's fonts to Debian's (標楷體 to the Kai face, MS Sans Serif to
# Liberation Sans) and gives buttons and forms the face colour Windows has, 240 240 240, where
# Wine's own scheme has 245 245 245.
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

run() {
    case "$1" in
    *.exe | *.EXE) exec "$SCATTER_WINE" "$@" ;;
    *) exec "$@" ;;
    esac
}

if [ -n "${SCATTER_WINE_PREFIX:-}" ] && [ "${WINEPREFIX:-}" = "$SCATTER_WINE_PREFIX" ]; then
    run "$@"
fi

# Debian keeps the 64-bit loader and its server off PATH.
wine_file() {
    dpkg -L wine64 2>/dev/null | grep -m 1 "/$1\$" || command -v "$1" || true
}
SCATTER_WINE=$(wine_file wine64)
server=$(wine_file wineserver64)
[ -n "$SCATTER_WINE" ] || { echo "Wine's 64-bit loader is missing (Debian's wine64)" >&2; exit 1; }
[ -n "$server" ] || server=$(dirname "$SCATTER_WINE")/wineserver

scratch=$(mktemp -d)
# Wine keeps its server's socket under TMPDIR: inside the scratch folder it goes with the rest.
mkdir "$scratch/tmp"
export TMPDIR=$scratch/tmp
export SCATTER_WINE SCATTER_WINE_PREFIX=$scratch/prefix
export WINEPREFIX=$SCATTER_WINE_PREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
child=
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    [ -z "$child" ] || kill "$child" 2>/dev/null || true
    "$server" -k 2>/dev/null || true
    "$server" -w 2>/dev/null || true
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

"$SCATTER_WINE" wineboot -i >/dev/null 2>&1
"$server" -w
printf '%s\r\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"標楷體"="AR PL UKai TW"' '"MS Sans Serif"="Liberation Sans"' '' \
    '[HKEY_CURRENT_USER\Control Panel\Colors]' '"ButtonFace"="240 240 240"' |
    iconv -f utf-8 -t utf-16 >"$scratch/settings.reg"
"$SCATTER_WINE" regedit "$scratch/settings.reg" >/dev/null 2>&1

# In the background, so that a signal reaches the traps at once; the command keeps stdin.
run "$@" <&0 &
child=$!
status=0
wait "$child" || status=$?
child=
exit "$status"
