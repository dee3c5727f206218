#!/usr/bin/env bash
# Start-up and footprint, measured from outside the program on a private Xvfb: time from exec
# until the window is mapped and until its controls are drawn, and peak resident memory. The
# yardstick is tests/perf/baseline_window: the same ten controls with the same texts and fonts
# in a bare window (Qt's widgets; with --windows, the system's controls in a bare Win32
# program under the same Wine prefix as scatter.exe). With --run-sh, it is ./run.sh against
# starting build/default/app/scatter directly, everything built and installed, both pinned to
# the same cores (SCATTER_CORES, 0-3 unless told). The two are started in turn, each going first
# in every other pair, after one start of each that is not counted. A run that fails is shown
# and left out of the table; the load average is given before and after.
#   scripts/measure-startup.sh [--windows | --run-sh] [PAIRS]      (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=linux
case ${1:-} in
    --windows) mode=windows && shift ;;
    --run-sh) mode=run-sh && shift ;;
esac
pairs=${1:-21}
source scripts/lib/packages.sh
source scripts/lib/session.sh
if [ "$mode" = windows ] && [ -z "${SCATTER_WINE:-}" ]; then
    build_program >/dev/null
    build_program windows >/dev/null
    # Every run in one prefix, whose server stays up between them.
    exec scripts/with-wine.sh "$0" --windows "$pairs"
fi
[ "$mode" = windows ] || build_program >/dev/null
ensure_runtime_dir
start_xvfb
scratch=$(mktemp -d)
at_exit "rm -rf $(printf %q "$scratch")"

# first_frame starts its program with execv, which takes a path.
env=$(command -v env)
case $mode in
    windows)
        # Only the programs' own start is timed: the prefix's server is kept up for good (with-wine.sh
        # stops it at the end) and its desktop, which the first window starts, stays up with it.
        # Through with-wine.sh each start would first wait for the prefix to go idle, about 2 s,
        # and Wine would start cold.
        without_tmpdir=("$env" -u TMPDIR)
        "${without_tmpdir[@]}" "$SCATTER_WINESERVER" -w
        "${without_tmpdir[@]}" "$SCATTER_WINESERVER" -p
        scatter=("${without_tmpdir[@]}" "$SCATTER_WINE" build/windows/app/scatter.exe)
        baseline=("${without_tmpdir[@]}" "$SCATTER_WINE" build/windows/tests/perf/baseline_window.exe)
        names=(scatter baseline)
        ;;
    run-sh)
        pinned=("$(command -v taskset)" -c "${SCATTER_CORES:-0-3}")
        scatter=("${pinned[@]}" ./run.sh)
        baseline=("${pinned[@]}" build/default/app/scatter)
        names=(./run.sh direct)
        ;;
    *)
        scatter=(build/default/app/scatter)
        baseline=(build/default/tests/perf/baseline_window)
        names=(scatter baseline)
        ;;
esac

probe=(Form1 680 112 75 25 --)
measure() { # PAIR NAME PROGRAM...: what the program says is kept, and shown only when it fails
    local figures pair=$1 name=$2
    shift 2
    if figures=$(build/default/tests/perf/first_frame "${probe[@]}" "$@" 2>"$scratch/said"); then
        echo "$pair $name $figures"
    else
        cat "$scratch/said" >&2
        echo "$pair $name failed"
    fi
}
# The first start of each reads the files into the cache (and under Wine starts the desktop).
measure 0 scatter "${scatter[@]}" >/dev/null
measure 0 baseline "${baseline[@]}" >/dev/null
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
for i in $(seq "$pairs"); do
    if ((i % 2)); then
        measure "$i" scatter "${scatter[@]}"
        measure "$i" baseline "${baseline[@]}"
    else
        measure "$i" baseline "${baseline[@]}"
        measure "$i" scatter "${scatter[@]}"
    fi
done | python3 scripts/startup_table.py "${names[@]}"
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
