#!/usr/bin/env bash
# Start-up and footprint, measured from outside the program on a private Xvfb: time from exec
# until the window is mapped and until its controls are drawn, and peak resident memory. The
# yardstick is tests/perf/baseline_window (the same ten widgets in a bare Qt window), started
# in turn with the program, each going first in every other pair. A run that fails is shown
# and left out of the table.
#   scripts/measure-startup.sh [PAIRS]      (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-21}
source scripts/packages.sh
source scripts/session.sh
build_program >/dev/null
ensure_runtime_dir
start_xvfb

probe=(Form1 680 112 75 25 --)
measure() { # PAIR NAME PROGRAM
    local figures
    if figures=$(build/default/tests/perf/first_frame "${probe[@]}" "$3"); then
        echo "$1 $2 $figures"
    else
        echo "$1 $2 failed"
    fi
}
for i in $(seq "$pairs"); do
    if ((i % 2)); then
        measure "$i" scatter build/default/app/scatter
        measure "$i" baseline build/default/tests/perf/baseline_window
    else
        measure "$i" baseline build/default/tests/perf/baseline_window
        measure "$i" scatter build/default/app/scatter
    fi
done | python3 scripts/startup_table.py
