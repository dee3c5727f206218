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
# With --run-sh --check, each pair is timed a second time by tests/perf/damage_clock, which shares
# nothing with first_frame and never polls (see its opening comment), and both tables are shown:
# the two ratios, taken over the same starts, should agree. It also tells when the program's own
# exec came, and so how much of the difference is ./run.sh before the program. Its last line
# says what was checked of the starts themselves (scripts/startup_table.py --check): both sides
# pinned to the same cores and running the same program, the exec taken the program's own, and
# the two clocks' ratios agreeing; it fails when one did not hold.
#   scripts/measure-startup.sh [--windows | --run-sh [--check]] [PAIRS]      (default 21)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=linux
case ${1:-} in
    --windows) mode=windows && shift ;;
    --run-sh) mode=run-sh && shift ;;
esac
check=
if [ "$mode" = run-sh ] && [ "${1:-}" = --check ]; then check=1 && shift; fi
pairs=${1:-21}
source scripts/lib/packages.sh
source scripts/lib/build.sh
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
clock=first_frame
measure() { # PAIR NAME PROGRAM...: what the program says is kept, and shown only when it fails
    local figures pair=$1 name=$2
    shift 2
    if figures=$("build/default/tests/perf/$clock" "${probe[@]}" "$@" 2>"$scratch/said"); then
        echo "$pair $name $figures"
    else
        cat "$scratch/said" >&2
        echo "$pair $name failed"
    fi
}
# One pair: each goes first in every other one.
measure_pair() { # PAIR
    if (($1 % 2)); then
        measure "$1" scatter "${scatter[@]}"
        measure "$1" baseline "${baseline[@]}"
    else
        measure "$1" baseline "${baseline[@]}"
        measure "$1" scatter "${scatter[@]}"
    fi
}
# The first start of each reads the files into the cache (and under Wine starts the desktop).
measure 0 scatter "${scatter[@]}" >/dev/null
measure 0 baseline "${baseline[@]}" >/dev/null
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
if [ -z "$check" ]; then
    for i in $(seq "$pairs"); do measure_pair "$i"; done | python3 scripts/startup_table.py "${names[@]}"
else
    # The clocks take turns too, so that a busy spell falls on both alike.
    for i in $(seq "$pairs"); do
        clocks=(first_frame damage_clock)
        ((i % 2)) || clocks=(damage_clock first_frame)
        for clock in "${clocks[@]}"; do
            measure_pair "$i" | sed "s/^/$clock /"
        done
    done >"$scratch/pairs"
    echo "told by first_frame:"
    sed -n 's/^first_frame //p' "$scratch/pairs" | python3 scripts/startup_table.py "${names[@]}"
    echo "told by damage_clock:"
    sed -n 's/^damage_clock //p' "$scratch/pairs" | python3 scripts/startup_table.py --exec "${names[@]}"
fi
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
if [ -n "$check" ]; then
    # The cores as the kernel lists them, and the program as the process shows it.
    cores=$("${pinned[@]}" sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
    python3 scripts/startup_table.py --check "$cores" "$(realpath build/default/app/scatter)" <"$scratch/pairs"
fi
