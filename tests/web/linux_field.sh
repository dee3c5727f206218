#!/usr/bin/env bash
# The Linux build given the presses the browser test gave the page, on the X server of DISPLAY;
# its field must come out pixel for pixel as the page's (the points' numbers aside).
#   linux_field.sh LINUX_SCATTER SHOTS
# SHOTS holds the browser test's web-joined, web-black, web-added and web-again.ppm; the Linux
# build's go beside.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$1
shots=$2
[ -x "$linux" ] || { echo "no Linux build at $linux to compare with (cmake --preset default builds it)"; exit 77; }
source "$here/../../scripts/lib/session.sh"
require_display
for name in web-joined web-black web-added web-again; do
    [ -f "$shots/$name.ppm" ] || { echo "FAIL: no $shots/$name.ppm: the browser test did not get that far" >&2; exit 1; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }
judge() { python3 "$here/../e2e/shot.py" "$@"; }
program=
runtime=$(mktemp -d)
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
source "$here/../e2e/drive.sh"

# The browser test's presses on a field that holds a drawing: 3 more points over it and RUN
# (NAME-added), then START 45 over all of it (NAME-again).
over_the_drawing() {
    enter "${points_field[@]}" 3
    click "${start_points[@]}"
    click "${run_button[@]}"
    shot "$1-added"
    enter "${rectangles_field[@]}" 45
    click "${start_rectangles[@]}"
    shot "$1-again"
}

chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime "$linux" >"$shots/linux.log" 2>&1 &
program=$!
wait_for_window || fail "the Linux build's window did not appear"
first_presses linux
rest_of_the_presses linux
over_the_drawing linux
click "${end_button[@]}"
wait_for_exit "$program"
program=
[ "$status" = 0 ] || fail "the Linux build ended with status $status"

for pair in web-joined:linux-joined web-black:linux-black web-added:linux-added web-again:linux-again; do
    differences=$(judge same-field "$shots/${pair%%:*}.ppm" "$shots/${pair##*:}.ppm")
    [ "$differences" = 0 ] || fail "${pair%%:*}: the page and the Linux build differ in $differences field pixels"
done
echo "PASS: the same fields; where the points' numbers stand," \
     "$(judge number-pixels "$shots/web-joined.ppm" "$shots/linux-joined.ppm") pixels differ"
