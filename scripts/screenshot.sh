#!/usr/bin/env bash
# Makes the README's pictures again, with the program on a private Xvfb:
# docs/screenshot.png after START 40, START 5 and RUN, and docs/error-box.png after a
# count that is no number. Needs what ./test.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
shots=$(mktemp -d)
export XDG_RUNTIME_DIR=$shots
chmod 700 "$XDG_RUNTIME_DIR"

display_file="$shots/display"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$display_file")"

./run.sh &
program=$!
source tests/e2e/drive.sh
wait_for_window
enter "${rectangles_field[@]}" 40
click "${start_rectangles[@]}"
enter "${points_field[@]}" 5
click "${start_points[@]}"
click "${run_button[@]}"
shot finished
cp "$shots/finished.png" docs/screenshot.png

enter "${rectangles_field[@]}" abc
click "${start_rectangles[@]}"
sleep 0.5
# The box is a window of its own: take the screen, cut to the form.
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/error-box.png
xdotool key Return
sleep 0.3
click "${end_button[@]}"
wait "$program"
echo "docs/screenshot.png and docs/error-box.png written"
