#!/usr/bin/env bash
# The Linux build given the presses the browser tests give the page (presses_test.js, "the Linux
# build's presses"), on the X server of DISPLAY: its fields go to SHOTS as linux-joined, -black,
# -added, -again and -over.ppm, for each engine's fields to be compared with.
#   linux_field.sh LINUX_SCATTER SHOTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$1
shots=$2
mkdir -p "$shots"
# Fields of an earlier run are not compared with.
rm -f "$shots"/linux-*.ppm
[ -x "$linux" ] || { echo "no Linux build at $linux to compare with (cmake --preset default builds it)"; exit 77; }
source "$here/../../scripts/lib/session.sh"
require_display

fail() { echo "FAIL: $*" >&2; exit 1; }
program=
runtime=$(mktemp -d)
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
source "$here/../e2e/drive.sh"

# The presses on a field that holds a drawing: 3 more points over it and RUN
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

# Four point STARTs of 5 on that field: the fourth one's 4 stands over a rectangle (NAME-over).
numbers_over_ink() {
    for _ in 1 2 3 4; do
        enter "${points_field[@]}" 5
        click "${start_points[@]}"
    done
    shot "$1-over"
}

chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime "$linux" >"$shots/linux.log" 2>&1 &
program=$!
wait_for_window || fail "the Linux build's window did not appear"
first_presses linux
rest_of_the_presses linux
over_the_drawing linux
numbers_over_ink linux
click "${end_button[@]}"
wait_for_exit "$program"
program=
[ "$status" = 0 ] || fail "the Linux build ended with status $status"

for name in joined black added again over; do
    [ -s "$shots/linux-$name.ppm" ] || fail "the Linux build's $name field was not written"
done
echo "PASS: the Linux build's joined, black, added, again and over fields in $shots"
