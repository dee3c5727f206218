#!/usr/bin/env bash
# Makes the README's pictures again, with the program on a private Xvfb:
# docs/screenshot.png after START 40, START 5 and RUN, and docs/error-box.png after a
# count that is no number. Needs what ./test.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/session.sh
start_xvfb
private_runtime_dir
shots=$XDG_RUNTIME_DIR
fail() { echo "screenshot.sh: $*" >&2; exit 1; }

./run.sh &
program=$!
at_exit 'kill "$program" 2>/dev/null || true'
source tests/e2e/drive.sh
wait_for_window || fail "the window did not appear"
enter "${rectangles_field[@]}" 40
click "${start_rectangles[@]}"
enter "${points_field[@]}" 5
click "${start_points[@]}"
click "${run_button[@]}"
shot finished
cp "$shots/finished.png" docs/screenshot.png

enter "${rectangles_field[@]}" abc
click "${start_rectangles[@]}"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^scatter$' | head -n 1 || true)
[ -n "$box" ] || fail "no error box came up"
# The box is a window of its own: take the screen, cut to the form, once two looks a tenth of
# a second apart agree (the box has drawn itself).
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
look() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
look "$shots/box.ppm"
for _ in $(seq 20); do
    sleep 0.1
    look "$shots/box-again.ppm"
    cmp -s "$shots/box.ppm" "$shots/box-again.ppm" && break
    mv "$shots/box-again.ppm" "$shots/box.ppm"
done
convert "$shots/box.ppm" docs/error-box.png
xdotool key Return
for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^scatter$' || true)" ] && break
    sleep 0.1
done
click "${end_button[@]}"
wait_for_exit "$program"
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "docs/screenshot.png and docs/error-box.png written"
