#!/usr/bin/env bash
# The installed program, as the desktop starts it: the Exec line of its desktop entry, on the
# X server of DISPLAY. A rejected count puts "錯誤" up beside the captions; a screenshot must
# show all three as text, not as the boxes of missing glyphs; END must exit with status 0.
# The screenshots are kept only when a check fails (or in SHOTS_DIR, when it is given).
#   installed_test.sh [DATA_DIR]     (default /usr/share)
# Run it as scripts/with-xvfb.sh tests/e2e/installed_test.sh for an X server of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=${1:-/usr/share}
source "$here/../../scripts/lib/session.sh"
# Run as a package's test, a missing display is a fault of the run, not a skip.
require_display 1
shots_folder installed
[ -n "${XDG_RUNTIME_DIR:-}" ] || private_runtime_dir

id=$(. "$here/../../app/identity.env" && echo "$DESKTOP_ID")
entry="$data/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
# The command as a launcher runs it: field codes such as %f stand for files, and there are none.
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/%[fFuUdDnNickvm]//g;s/[[:space:]]*$//')
[ -n "$command" ] || fail "the desktop entry has no Exec line"
sh -c "exec $command" >"$shots/program.log" 2>&1 &
program=$!
at_exit 'kill "$program" 2>/dev/null || true'

source "$here/drive.sh"
wait_for_window 60 || fail "'$command' opened no window in a minute"
enter "${rectangles_field[@]}" 29
click "${start_rectangles[@]}"
shot captions
# Where the two captions and the first verdict stand, as X Y WIDTH HEIGHT; a font that lacks
# their characters may draw its boxes lower and taller than the text.
for caption in "rectangle count:680 24 88 24" "point count:680 176 56 24" "verdict:680 88 40 24"; do
    read -r x y width height <<<"${caption#*:}"
    seen=$(python3 "$here/glyphs.py" "$shots/captions.ppm" "$x" "$y" "$width" "$height")
    [ "$seen" = text ] || fail "the ${caption%%:*} caption shows $seen (captions.png)"
done

click "${end_button[@]}"
status=0
timeout 10 tail --pid="$program" -f /dev/null || fail "END did not close the program"
wait "$program" || status=$?
[ "$status" = 0 ] || fail "END exited with status $status"
echo "PASS: '$command' from the desktop entry; captions drawn as text; END exits 0"
