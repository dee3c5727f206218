#!/usr/bin/env bash
# The program started where it cannot open its window: with no display at all, and with an X
# or Wayland display that no server answers. Each time it says plainly, on its first line, which
# display it could not reach, followed by the lines of Qt's (and of the libraries beneath it)
# that tell why and by nothing else, and exits with status 1: never 0, never an abort (and so
# never a core file). Then, started where it can open its window, what Qt says once the window
# is up still reaches stderr.
#   start_failures.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/session.sh"
private_runtime_dir # A Wayland display is looked for in here: this one holds none.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# An X display number nobody serves: no lock file and no socket for it.
dead=79
while [ -e "/tmp/.X$dead-lock" ] || [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done

# name | environment | our first line must say | a line after it must say ("" for no line at all)
# Qt's debug lines, asked for in the last case, tell nothing of why: none may come through.
cases=(
    "no display||No display to open the window on|"
    "dead X display|DISPLAY=:$dead|DISPLAY=:$dead could not be reached|could not connect to display :$dead"
    "dead X display, -display|-display :$dead|-display :$dead could not be reached|could not connect to display :$dead"
    "dead Wayland display|WAYLAND_DISPLAY=nobody-here|WAYLAND_DISPLAY=nobody-here could not be reached|wl_display"
    "Wayland, no XDG_RUNTIME_DIR|-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=nobody-here|WAYLAND_DISPLAY=nobody-here could not be reached|XDG_RUNTIME_DIR"
    "both dead|WAYLAND_DISPLAY=nobody-here DISPLAY=:$dead|WAYLAND_DISPLAY=nobody-here or DISPLAY=:$dead could not be reached|could not connect to display :$dead"
    "dead X display, Qt's debug lines on|QT_LOGGING_RULES=qt.*=true DISPLAY=:$dead|DISPLAY=:$dead could not be reached|could not connect to display :$dead"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment expected reason <<<"$row"
    # Options of Qt's go on the command line, the rest into the environment.
    arguments=()
    if [[ $environment == -display* ]]; then
        read -r -a arguments <<<"$environment"
        environment=
    fi
    status=0
    # shellcheck disable=SC2086 # the environment is a list of words
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        $environment "$program" "${arguments[@]}" 2>&1 </dev/null) || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, not 1"
    first=$(head -n 1 <<<"$message")
    rest=$(tail -n +2 <<<"$message")
    [[ $first == "scatter: "*"$expected"* ]] \
        || fail "$name: the first line is '$first', not ours saying '$expected'"
    if [ -z "$reason" ]; then
        [ -z "$rest" ] || fail "$name: more than our line: $rest"
    else
        grep -qF -- "$reason" <<<"$rest" || fail "$name: no line after ours says '$reason' (after ours: '$rest')"
    fi
    [ -z "$rest" ] || ! grep -qv '^  ' <<<"$rest" || fail "$name: a line after ours is not indented beneath it: $rest"
    ! grep -q "Reinstalling" <<<"$message" || fail "$name: Qt's abort message came through"
    ! grep -qiE 'locale|xcb-cursor|qt\.core\.|qt\.text\.|plugin\.loader' <<<"$rest" \
        || fail "$name: a line that does not explain the failure came through: $rest"
    echo "$name: status $status; $(tr '\n' '|' <<<"$message")"
done

# Started on a display that answers, what Qt says after the window is up reaches stderr as it
# always would: here the pointer moved over the window, in Qt's input log.
start_xvfb
source "$here/drive.sh"
log="$XDG_RUNTIME_DIR/stderr"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_LOGGING_RULES='qt.qpa.input.events=true' \
    "$program" 2>"$log" </dev/null &
started=$!
at_exit "kill $started 2>/dev/null || true"
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$started" --name '^Form1$' | head -n 1 || true)
if [ -z "$window" ]; then
    fail "the program showed no window on Xvfb"
else
    sleep 0.3
    xdotool mousemove --window "$window" 123 45
    sleep 0.3
    click "${end_button[@]}"
    wait_for_exit "$started"
    [ "$status" = 0 ] || fail "END after the window was up: exit status $status, not 0"
    grep -q 'mouse motion 123,45' "$log" \
        || fail "what Qt said once the window was up did not reach stderr ($(wc -l <"$log") lines did)"
fi
[ "$failures" = 0 ] && echo PASS
