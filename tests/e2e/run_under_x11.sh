#!/usr/bin/env bash
# The real program on a real X server (the DISPLAY the test run gives it), driven with xdotool
# and judged from screenshots. The screenshots are kept only when a check fails.
#   run_under_x11.sh PROGRAM WM_CLOSE      (WM_CLOSE: the tool that closes a window as a
#                                           window manager does)
set -euo pipefail
program_file=$1
wm_close=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/session.sh"
require_display
private_runtime_dir
shots_folder x11

"$program_file" >"$shots/program.log" 2>&1 &
program=$!
at_exit 'kill "$program" 2>/dev/null || true'

source "$here/drive.sh"
wait_for_window || fail "the window did not appear"
# The desktop matches the window to its entry by class, and shows the icon it carries.
window_has WM_CLASS '"scatter"' || fail "the window's class is not scatter"
window_has _NET_WM_ICON 'Icon (16 x 16)' || fail "the window has no icon"

shot start
[ "$(python3 "$here/shot.py" empty "$shots/start.ppm")" = yes ] || fail "something is drawn at start"
# Start-up did nothing a bare Qt window does not: no image-format plugin or icon theme was
# loaded for the icon, and no pool of threads was started for the first paint.
maps=$(cat "/proc/$program/maps")
! grep -q '/imageformats/' <<<"$maps" || fail "image-format plugins were loaded at start-up"
! grep -q 'icon-theme.cache' <<<"$maps" || fail "the icon theme was read at start-up"
! grep -qx 'Thread (pooled)' /proc/"$program"/task/*/comm || fail "a thread pool was started at start-up"

enter "${rectangles_field[@]}" 40
click "${start_rectangles[@]}"
shot forty
verdict=$(python3 "$here/shot.py" verdict "$shots/forty.ppm" "${rectangles_verdict[@]}")
[ "$verdict" = ok ] || fail "40 gave the verdict '$verdict'"
# Exactly the 40 rectangles of the generator's first field, pixel for pixel.
differences=$(python3 "$here/shot.py" first-field "$shots/forty.ppm" 40)
[ "$differences" = 0 ] || fail "the field differs from 40 rectangles in $differences pixels"

enter "${points_field[@]}" 5
click "${start_points[@]}"
shot points
discs=$(python3 "$here/shot.py" discs "$shots/points.ppm" | wc -l)
[ "$discs" = 5 ] || fail "5 points drew $discs discs"
[ "$(python3 "$here/shot.py" verdict "$shots/points.ppm" "${points_verdict[@]}")" = ok ] || fail "5 points not ok"

click "${run_button[@]}"
shot joined
joined=$(python3 "$here/shot.py" lines "$shots/joined.ppm")
[ "$joined" = 5 ] || fail "RUN left $((5 - joined)) discs unjoined"

enter "${rectangles_field[@]}" 29
click "${start_rectangles[@]}"
shot rejected
[ "$(python3 "$here/shot.py" verdict "$shots/rejected.ppm" "${rectangles_verdict[@]}")" = error ] || fail "29 was not rejected"
[ "$(python3 "$here/shot.py" empty "$shots/rejected.ppm")" = yes ] || fail "29 drew rectangles"

enter "${rectangles_field[@]}" abc
click "${start_rectangles[@]}"
# Closing from the window manager is refused while the box is up, as the classic modal box
# refuses it.
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^scatter$' | head -n 1 || true)
[ -n "$box" ] || fail "'abc' brought up no error box"
"$wm_close" "$window"
sleep 1
kill -0 "$program" 2>/dev/null || fail "closing the window worked past the error box"
# So are presses, END among them; Enter closes the box.
check_error_box error-box

# The window still answers: black rectangles now, since points have been placed.
enter "${rectangles_field[@]}" 30
click "${start_rectangles[@]}"
click "${run_button[@]}"
shot black
[ "$(python3 "$here/shot.py" verdict "$shots/black.ppm" "${rectangles_verdict[@]}")" = ok ] || fail "30 after the error box"

click "${end_button[@]}"
wait_for_exit "$program"
[ "$status" = 0 ] || fail "END exited with status $status"

# Closed from the window manager with no box up, the program ends with status 0.
"$program_file" >>"$shots/program.log" 2>&1 &
program=$!
wait_for_window || fail "the window did not appear a second time"
"$wm_close" "$window"
wait_for_exit "$program"
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
echo PASS
