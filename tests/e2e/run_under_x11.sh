#!/usr/bin/env bash
# The real program, started by ./run.sh on a real X server (the DISPLAY the test run gives
# it), driven with xdotool and judged from screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
shots=${SHOTS_DIR:-$(mktemp -d)}
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display; ./test.sh provides one"
    exit 77
fi
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$root/run.sh" >"$shots/program.log" 2>&1 &
program=$!
cleanup() { kill "$program" 2>/dev/null || true; }
trap cleanup EXIT

source "$here/drive.sh"
wait_for_window || fail "the window did not appear"
# The desktop matches the window to its entry by class, and shows the icon it carries.
xprop -id "$window" WM_CLASS | grep -q '"scatter"' || fail "the window's class is not scatter"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "the window has no icon"

shot start
[ "$(python3 "$here/shot.py" empty "$shots/start.ppm")" = yes ] || fail "something is drawn at start"

enter "${rectangles_field[@]}" 40
click "${start_rectangles[@]}"
shot forty
verdict=$(python3 "$here/shot.py" verdict "$shots/forty.ppm" 680 88)
[ "$verdict" = ok ] || fail "40 gave the verdict '$verdict'"
# Exactly the 40 rectangles of the generator's first field, pixel for pixel.
differences=$(python3 "$here/shot.py" first-field "$shots/forty.ppm" 40)
[ "$differences" = 0 ] || fail "the field differs from 40 rectangles in $differences pixels"

enter "${points_field[@]}" 5
click "${start_points[@]}"
shot points
discs=$(python3 "$here/shot.py" discs "$shots/points.ppm" | wc -l)
[ "$discs" = 5 ] || fail "5 points drew $discs discs"
[ "$(python3 "$here/shot.py" verdict "$shots/points.ppm" 680 240)" = ok ] || fail "5 points not ok"

click "${run_button[@]}"
shot joined
joined=$(python3 "$here/shot.py" lines "$shots/joined.ppm")
[ "$joined" = 5 ] || fail "RUN left $((5 - joined)) discs unjoined"

enter "${rectangles_field[@]}" 29
click "${start_rectangles[@]}"
shot rejected
[ "$(python3 "$here/shot.py" verdict "$shots/rejected.ppm" 680 88)" = error ] || fail "29 was not rejected"
[ "$(python3 "$here/shot.py" empty "$shots/rejected.ppm")" = yes ] || fail "29 drew rectangles"

enter "${rectangles_field[@]}" abc
click "${start_rectangles[@]}"
# While the box is up the window refuses presses, END among them.
check_error_box error-box

# The window still answers: black rectangles now, since points have been placed.
enter "${rectangles_field[@]}" 30
click "${start_rectangles[@]}"
click "${run_button[@]}"
shot black
[ "$(python3 "$here/shot.py" verdict "$shots/black.ppm" 680 88)" = ok ] || fail "30 after the error box"

click "${end_button[@]}"
status=0
wait "$program" || status=$?
trap - EXIT
[ "$status" = 0 ] || fail "END exited with status $status"
echo "PASS (screenshots in $shots)"
