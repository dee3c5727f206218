#!/usr/bin/env bash
# Peak resident memory with the window resized, measured from outside the program on a private
# Xvfb, beside tests/perf/baseline_window (the same ten widgets in a bare Qt window) resized the
# same way. Each is started, resized once its controls are drawn, and read once its peak has
# held for a second.
#   scripts/measure-memory.sh [WIDTHxHEIGHT...]   (default 792x566 4000x3000 16000x12000 32000x32000)
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(792x566 4000x3000 16000x12000 32000x32000)
source scripts/lib/packages.sh
source scripts/lib/build.sh
source scripts/lib/session.sh
build_program >/dev/null
ensure_runtime_dir
start_xvfb

peak_mb() { # SIZE PROGRAM
    local figures
    figures=$(build/default/tests/perf/first_frame --resize "$1" Form1 680 112 75 25 -- "$2") || {
        echo failed
        return
    }
    awk '{printf "%.0f", $3 / 1024}' <<<"$figures"
}
printf '%-14s %12s %12s %12s\n' "window" "scatter" "baseline" "difference"
for size in "${sizes[@]}"; do
    program=$(peak_mb "$size" build/default/app/scatter)
    baseline=$(peak_mb "$size" build/default/tests/perf/baseline_window)
    difference=$([ "$program" != failed ] && [ "$baseline" != failed ] &&
        echo "$((program - baseline)) MB" || echo "-")
    printf '%-14s %9s MB %9s MB %12s\n' "$size" "$program" "$baseline" "$difference"
done
