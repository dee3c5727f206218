#!/usr/bin/env bash
# Start-up and footprint, measured from outside the program on a private Xvfb: time from exec
# until the window is mapped and until its controls are drawn, and peak resident memory. The
# yardstick is tests/perf/baseline_window: the same ten controls with the same texts and fonts
# in a bare window (Qt's widgets; with --windows, the system's controls in a bare Win32
# program under the same Wine prefix as scatter.exe). It is started in turn with the program,
# each going first in every other pair. A run that fails is shown and left out of the table.
#   scripts/measure-startup.sh [--windows] [PAIRS]      (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=
if [ "${1:-}" = --windows ]; then
    windows=yes
    shift
fi
pairs=${1:-21}
source scripts/lib/packages.sh
source scripts/lib/session.sh
if [ -n "$windows" ] && [ -z "${SCATTER_WINE:-}" ]; then
    build_program >/dev/null
    build_program windows >/dev/null
    # Every run in one prefix, whose server stays up between them.
    exec scripts/with-wine.sh "$0" --windows "$pairs"
fi
[ -n "$windows" ] || build_program >/dev/null
ensure_runtime_dir
start_xvfb

if [ -n "$windows" ]; then
    scatter=(scripts/with-wine.sh build/windows/app/scatter.exe)
    baseline=(scripts/with-wine.sh build/windows/tests/perf/baseline_window.exe)
    # Wine's desktop is started by the first window of the prefix: that one is not measured.
    build/default/tests/perf/first_frame Form1 680 112 75 25 -- "${baseline[@]}" >/dev/null || true
else
    scatter=(build/default/app/scatter)
    baseline=(build/default/tests/perf/baseline_window)
fi

probe=(Form1 680 112 75 25 --)
measure() { # PAIR NAME PROGRAM...
    local figures pair=$1 name=$2
    shift 2
    if figures=$(build/default/tests/perf/first_frame "${probe[@]}" "$@"); then
        echo "$pair $name $figures"
    else
        echo "$pair $name failed"
    fi
}
for i in $(seq "$pairs"); do
    if ((i % 2)); then
        measure "$i" scatter "${scatter[@]}"
        measure "$i" baseline "${baseline[@]}"
    else
        measure "$i" baseline "${baseline[@]}"
        measure "$i" scatter "${scatter[@]}"
    fi
done | python3 scripts/startup_table.py
