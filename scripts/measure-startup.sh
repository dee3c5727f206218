#!/usr/bin/env bash
# Start-up and footprint, measured from outside the program on a private Xvfb: time from exec
# until the window is mapped and until its controls are drawn, and peak resident memory. The
# yardstick is tests/perf/baseline_window (the same ten widgets in a bare Qt window), run
# alternately with the program in the same run.
#   scripts/measure-startup.sh [RUNS]      (default 21 of each)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
source scripts/packages.sh
build_program >/dev/null
ensure_runtime_dir
export runs
scripts/with-xvfb.sh bash -c '
    probe="Form1 680 112 75 25 --"
    for i in $(seq "$runs"); do
        echo "scatter $(build/default/tests/perf/first_frame $probe build/default/app/scatter)"
        echo "baseline $(build/default/tests/perf/first_frame $probe build/default/tests/perf/baseline_window)"
    done 2>/dev/null
' | python3 scripts/startup_table.py
