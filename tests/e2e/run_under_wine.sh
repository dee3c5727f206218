#!/usr/bin/env bash
# scatter.exe under Wine on a real X server, driven with xdotool and judged from screenshots,
# as the X11 test judges the Linux build; then the Linux build given the same presses, whose
# field must come out pixel for pixel the same (the point numbers aside). A window manager
# (openbox) runs on the X server, so that the window can be minimised and restored as a user
# does. The screenshots are kept only when a check fails.
#   run_under_wine.sh SCATTER_EXE [LINUX_SCATTER]
# Needs DISPLAY and a Wine prefix: scripts/with-xvfb.sh scripts/with-wine.sh run_under_wine.sh …
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
linux=${2:-}
source "$here/../../scripts/lib/session.sh"
require_display
[ -n "${SCATTER_WINE:-}" ] || { echo "no Wine prefix: run under scripts/with-wine.sh"; exit 77; }
command -v openbox >/dev/null || { echo "no window manager: openbox is missing"; exit 77; }
shots_folder wine
judge() { python3 "$here/shot.py" "$@"; }
program=
at_exit '[ -z "$program" ] || kill "$program" 2>/dev/null || true'
source "$here/drive.sh"

# The window manager, with its settings and cache in the shots folder: it leaves nothing
# elsewhere.
XDG_CONFIG_HOME="$shots/config" XDG_CACHE_HOME="$shots/cache" openbox >"$shots/openbox.log" 2>&1 &
window_manager=$!
at_exit "kill $window_manager 2>/dev/null || true"
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
# Minimises the window and brings it back, as from a task bar.
minimise_and_restore() {
    xdotool windowminimize --sync "$window"
    sleep 0.3
    # xdotool reads the active window once before the window manager has set it, and says so.
    xdotool windowactivate --sync "$window" 2>/dev/null
    # Wine 10 turns down the window manager's offer of the focus when it comes before Wine has
    # restored the window, and then nothing has the keyboard: ask again, as a user clicks the
    # task bar a second time. Either way the window is activated, and the form gives the focus
    # back to the control that had it.
    for _ in $(seq 20); do
        sleep 0.25
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
        xdotool windowactivate "$window" 2>/dev/null
    done
    sleep 0.5
}
# The system's entry takes no Ctrl+A under Wine: select from the end to the start instead.
enter() { click "$1" "$2"; xdotool key End shift+Home; xdotool type --delay 20 "$3"; }

# Waits for the program to end; fails unless it ends within 10 s with status 0.
expect_exit_zero() {
    local status=0
    for _ in $(seq 100); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program" 2>/dev/null && fail "$1 did not end the program"
    wait "$program" || status=$?
    program=
    [ "$status" = 0 ] || fail "$1 ended with status $status"
}


"$here/../../scripts/with-wine.sh" "$exe" >"$shots/wine.log" 2>&1 &
program=$!
wait_for_window || fail "the window did not appear"
# The icon comes from the program's resources, in the sizes the desktop asks for.
window_has _NET_WM_ICON 'Icon (16 x 16)' || fail "the window has no icon"
shot start
[ "$(judge empty "$shots/start.ppm")" = yes ] || fail "something is drawn at start"

# The keyboard alone, from the focus the window starts with: in1, then Tab through START, END,
# the second START, in2 and RUN. Space and Enter press the focused button; Enter in an entry
# presses nothing.
keys() { xdotool key --delay 50 "$@"; sleep 0.3; }
xdotool type --delay 20 40
keys Tab space
shot forty
[ "$(judge verdict "$shots/forty.ppm" "${rectangles_verdict[@]}")" = ok ] || fail "40 was not accepted"
differences=$(judge first-field "$shots/forty.ppm" 40)
[ "$differences" = 0 ] || fail "the field differs from 40 rectangles in $differences pixels"

keys Tab Tab Tab
xdotool type --delay 20 5
keys Return
shot entered
[ "$(judge same-field "$shots/forty.ppm" "$shots/entered.ppm")" = 0 ] || fail "Enter in an entry drew"
[ "$(judge verdict "$shots/entered.ppm" "${points_verdict[@]}")" = empty ] || fail "Enter in an entry gave a verdict"
keys shift+Tab Return
shot points
[ "$(judge discs "$shots/points.ppm" | wc -l)" = 5 ] || fail "5 points did not draw 5 discs"
[ "$(judge verdict "$shots/points.ppm" "${points_verdict[@]}")" = ok ] || fail "5 points were not accepted"

keys Tab Tab Return
shot joined
[ "$(judge lines "$shots/joined.ppm")" = 5 ] || fail "RUN did not join the 5 points"

rest_of_the_presses wine
[ "$(judge verdict "$shots/wine-rejected.ppm" "${rectangles_verdict[@]}")" = error ] || fail "29 was not rejected"
[ "$(judge empty "$shots/wine-rejected.ppm")" = yes ] || fail "29 drew rectangles"
[ "$(judge verdict "$shots/wine-black.ppm" "${rectangles_verdict[@]}")" = ok ] || fail "30 after the error box"
# The focus outlives a minimise and a restore, in an entry and on a button. The restore repaints
# the window, and so erases the field, as a Refresh does.
enter "${points_field[@]}" ""
minimise_and_restore
xdotool type --delay 20 4
click "${start_points[@]}"
shot typed-after-restore
[ "$(judge discs "$shots/typed-after-restore.ppm" | wc -l)" = 4 ] ||
    fail "what was typed after a restore did not reach the entry that had the focus"
minimise_and_restore
keys space
shot pressed-after-restore
[ "$(judge discs "$shots/pressed-after-restore.ppm" | wc -l)" = 4 ] ||
    fail "Space after a restore did not press the START that had the focus"

# A button that took the focus from the mouse is the one Enter presses: a START of its own.
click "${start_rectangles[@]}"
shot clicked
keys Return
shot entered-again
[ "$(judge same-field "$shots/clicked.ppm" "$shots/entered-again.ppm")" != 0 ] ||
    fail "Enter did not press the focused START"

click "${end_button[@]}"
expect_exit_zero "END"
# The error box it showed and closed was no error that could not be shown.
said_of_the_box() { grep -F "an error could not be shown" "$1" || true; }
[ -z "$(said_of_the_box "$shots/wine.log")" ] || fail "after its error box, scatter.exe said: $(said_of_the_box "$shots/wine.log")"

if [ -z "$linux" ] || [ ! -x "$linux" ]; then
    echo "PASS, with no Linux build at '$linux' to compare with"
    exit 0
fi
private_runtime_dir
"$linux" >"$shots/linux.log" 2>&1 &
program=$!
wait_for_window || fail "the Linux build's window did not appear"
first_presses linux
rest_of_the_presses linux
click "${end_button[@]}"
expect_exit_zero "the Linux build"
[ -z "$(said_of_the_box "$shots/linux.log")" ] || fail "after its error box, the Linux build said: $(said_of_the_box "$shots/linux.log")"
for pair in joined:linux-joined wine-black:linux-black; do
    differences=$(judge same-field "$shots/${pair%%:*}.ppm" "$shots/${pair##*:}.ppm")
    [ "$differences" = 0 ] || fail "${pair##*:}: the builds differ in $differences field pixels"
done
echo "PASS"
