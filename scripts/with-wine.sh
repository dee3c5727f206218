#!/usr/bin/env bash
# Runs one command with a fresh Wine prefix of its own, which is removed again afterwards,
# also when the command fails or the script is interrupted.
#   scripts/with-wine.sh ctest --preset windows    every Windows test in one prefix
#   scripts/with-wine.sh build/windows/x.exe ARGS  one Windows program, with a prefix of its own
# A Windows program (*.exe) runs under Wine's 64-bit loader; anything else runs as it is, with
# WINEPREFIX set and SCATTER_WINE naming the loader. Called again inside such a command (as
# ctest's emulator, say), it uses the prefix it is already in: start Windows programs through
# it rather than with SCATTER_WINE itself.
# The prefix maps the program's fonts to Debian's (標楷體 to the Kai face, MS Sans Serif to
# Liberation Sans) and gives buttons and forms the face colour Windows has, 240 240 240, where
# Wine's own scheme has 245 245 245.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

# Debian's Wine 10 aborts as it starts ("free(): invalid pointer") whenever TMPDIR is set, and
# so does its server: no Wine process is given one. The command keeps it.
without_tmpdir() { env -u TMPDIR "$@"; }

# The prefix's desktop takes the display of the program that starts it, and is kept while any
# process of the prefix runs, and a little after: a program given a display right after one
# given none (Wine's own set-up, a test without windows) finds a desktop with no display
# driver, and can make no window ("nodrv_CreateWindow"). A program given a display waits until
# the prefix is idle, so that it starts a desktop of its own (two seconds at most when the
# prefix was just used; at once when it is idle).
wait_until_idle() {
    [ -n "${DISPLAY:-}" ] || return 0
    timeout 60 env -u TMPDIR "$SCATTER_WINESERVER" -w 2>/dev/null || true
}

run() {
    case "$1" in
    *.exe | *.EXE)
        wait_until_idle
        exec env -u TMPDIR "$SCATTER_WINE" "$@"
        ;;
    *) exec "$@" ;;
    esac
}

if [ -n "${SCATTER_WINE_PREFIX:-}" ] && [ "${WINEPREFIX:-}" = "$SCATTER_WINE_PREFIX" ]; then
    run "$@"
fi

# Debian keeps the loader and its server off PATH, in /usr/lib/wine: the 64-bit ones are
# wine64 and wineserver64 in Debian 12 and 13; a release with only the new WoW64 loader has
# just wine and wineserver there. The first of the names that is found is taken.
wine_file() {
    local name
    for name in "$@"; do
        dpkg -L wine64 wine 2>/dev/null | grep -m 1 "/lib/wine/$name\$" && return
    done
    for name in "$@"; do
        command -v "$name" && return
    done
    return 0
}
SCATTER_WINE=$(wine_file wine64 wine)
server=$(wine_file wineserver64 wineserver)
[ -n "$SCATTER_WINE" ] || { echo "Wine's loader is missing (Debian's wine and wine64)" >&2; exit 1; }
[ -n "$server" ] || server=$(dirname "$SCATTER_WINE")/wineserver

scratch=$(mktemp -d)
export SCATTER_WINE SCATTER_WINESERVER=$server SCATTER_WINE_PREFIX=$scratch/prefix
export WINEPREFIX=$SCATTER_WINE_PREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
# Debian's Wine keeps its server's socket in a folder of its own, /tmp/wine-XXXXXX, which it
# names in the prefix and leaves behind when the server ends.
remove_server_folder() {
    local name
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    [[ $name == wine-?????? ]] && rm -rf "/tmp/$name"
    return 0
}

child=
remove_prefix() {
    [ -z "$child" ] || kill "$child" 2>/dev/null || true
    without_tmpdir "$server" -k 2>/dev/null || true
    without_tmpdir "$server" -w 2>/dev/null || true
    remove_server_folder
    rm -rf "$scratch"
}
at_exit remove_prefix

# Runs one of Wine's own programs quietly; should it fail, what it said is shown.
wine_quietly() {
    local status=0
    without_tmpdir "$SCATTER_WINE" "$@" >"$scratch/wine.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] && return 0
    cat "$scratch/wine.log" >&2
    echo "$0: wine $* failed with status $status" >&2
    exit "$status"
}

wine_quietly wineboot -i
without_tmpdir "$server" -w
printf '%s\r\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"標楷體"="AR PL UKai TW"' '"MS Sans Serif"="Liberation Sans"' '' \
    '[HKEY_CURRENT_USER\Control Panel\Colors]' '"ButtonFace"="240 240 240"' |
    iconv -f utf-8 -t utf-16 >"$scratch/settings.reg"
wine_quietly regedit "$scratch/settings.reg"

# In the background, so that a signal reaches the traps at once; the command keeps stdin.
run "$@" <&0 &
child=$!
status=0
wait "$child" || status=$?
child=
exit "$status"
