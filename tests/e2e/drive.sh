# Sourced by the scripts that drive the real window with xdotool on an X server.
# Needs: window (the X id of the form), shots (a folder for screenshots).

# Where the controls are clicked, in client coordinates of the form: each one's centre, as
# tests/layout.txt places it.
layout_table=$(dirname "${BASH_SOURCE[0]}")/../layout.txt
# laid_out VAR NAME centre|place: sets the array VAR to NAME's centre (X Y) or its top left
# corner (LEFT TOP); a control the table lacks ends the script.
laid_out() {
    local found
    found=$(awk -v name="$2" -v what="$3" '$1 == name {
            if (what == "centre") print int($3 + $5 / 2), int($4 + $6 / 2); else print $3, $4
            found = 1
        } END { exit !found }' "$layout_table") || {
        echo "FAIL: $layout_table has no control $2" >&2
        exit 1
    }
    read -ra "$1" <<<"$found"
}
laid_out rectangles_field in1 centre
laid_out points_field in2 centre
laid_out start_rectangles Button1 centre
laid_out start_points Button3 centre
laid_out run_button Button4 centre
laid_out end_button Button2 centre
# Where the verdicts are read from the screenshots.
laid_out rectangles_verdict out1 place
laid_out points_verdict out2 place

# Waits for the form's window, up to 20 seconds unless told.
wait_for_window() {
    window=$(timeout "${1:-20}" xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1 || true)
    [ -n "$window" ] && sleep 0.3
}
# Waits up to 10 seconds for the window's property NAME to show a line matching PATTERN (grep's),
# since a property set as the window is mapped may come after the map. xprop's answer is read
# whole before it is searched: at the end of a pipe, grep -q stops reading at its first match,
# and xprop, killed by the broken pipe as it writes the rest of a long answer (the icon's
# pictures), fails the pipe under pipefail, as it did now and then on a busy machine.
window_has() {
    local value
    for _ in $(seq 100); do
        value=$(xprop -id "$window" "$1" 2>/dev/null) || value=
        grep -q -- "$2" <<<"$value" && return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 10 seconds for a process of this script to end; its exit status in $status.
wait_for_exit() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    status=0
    kill -0 "$1" 2>/dev/null && status=timeout && return
    wait "$1" || status=$?
}
# Clicks at a point of the window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
# Replaces the text of an edit: click it, select all, type.
enter() { click "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 20 "$3"; }
# Saves the window as NAME.ppm (for reading) and NAME.png (for looking at), once two looks a
# tenth of a second apart agree, so that a slow machine is not caught mid-paint.
shot() {
    xwd -silent -id "$window" -out "$shots/$1.xwd"
    for _ in $(seq 20); do
        sleep 0.1
        xwd -silent -id "$window" -out "$shots/$1.again.xwd"
        cmp -s "$shots/$1.xwd" "$shots/$1.again.xwd" && break
        mv "$shots/$1.again.xwd" "$shots/$1.xwd"
    done
    rm -f "$shots/$1.again.xwd"
    convert "$shots/$1.xwd" "$shots/$1.ppm"
    convert "$shots/$1.xwd" "$shots/$1.png"
    rm -f "$shots/$1.xwd"
}
# After a press that brings up the error box: saves the box as NAME.png, checks that it is the
# only one and that it holds the window (START and END do nothing while it is up), and closes
# it with Enter. Needs: program (the program's process id) and a fail function.
error_boxes() { xdotool search --onlyvisible --name '^scatter$' 2>/dev/null || true; }
check_error_box() {
    local box
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^scatter$' | head -n 1 || true)
    [ -n "$box" ] || fail "$1: no error box came up"
    import -window "$box" "$shots/$1.png"
    click "${start_rectangles[@]}"
    click "${end_button[@]}"
    kill -0 "$program" 2>/dev/null || fail "$1: END worked past the error box"
    [ "$(error_boxes | wc -l)" = 1 ] || fail "$1: more than one error box"
    xdotool key Return
    for _ in $(seq 50); do
        [ -z "$(error_boxes)" ] && break
        sleep 0.1
    done
    [ -z "$(error_boxes)" ] || fail "$1: Enter did not close the error box"
}

# The presses the builds are compared on, with the mouse: START 40, 5 points and RUN, saved as
# NAME-joined; then (rest_of_the_presses) a rejected count (NAME-rejected), a count that is no
# number with its box checked and closed, and 30 rectangles, black now after the points, joined
# again (NAME-black). Needs: program and a fail function; enter may be the caller's own.
first_presses() {
    enter "${rectangles_field[@]}" 40
    click "${start_rectangles[@]}"
    enter "${points_field[@]}" 5
    click "${start_points[@]}"
    click "${run_button[@]}"
    shot "$1-joined"
}
rest_of_the_presses() {
    enter "${rectangles_field[@]}" 29
    click "${start_rectangles[@]}"
    shot "$1-rejected"
    enter "${rectangles_field[@]}" abc
    click "${start_rectangles[@]}"
    check_error_box "$1-error-box"
    enter "${rectangles_field[@]}" 30
    click "${start_rectangles[@]}"
    click "${run_button[@]}"
    shot "$1-black"
}
