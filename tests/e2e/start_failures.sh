#!/usr/bin/env bash
# The program started where it cannot open its window: with no display at all, and with an X
# or Wayland display that no server answers. Each time it says plainly which display it could
# not reach and exits with status 1: never 0, never an abort (and so never a core file).
#   start_failures.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/session.sh"
private_runtime_dir # A Wayland display is looked for in here: this one holds none.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# An X display number nobody serves: no lock file and no socket for it.
dead=79
while [ -e "/tmp/.X$dead-lock" ] || [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done

# name | environment | what the message must say
cases=(
    "no display||No display to open the window on"
    "dead X display|DISPLAY=:$dead|DISPLAY=:$dead could not be reached"
    "dead Wayland display|WAYLAND_DISPLAY=nobody-here|WAYLAND_DISPLAY=nobody-here could not be reached"
    "both dead|WAYLAND_DISPLAY=nobody-here DISPLAY=:$dead|WAYLAND_DISPLAY=nobody-here or DISPLAY=:$dead could not be reached"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment expected <<<"$row"
    status=0
    # shellcheck disable=SC2086 # the environment is a list of words
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        $environment "$program" 2>&1 </dev/null) || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, not 1"
    grep -qF "$expected" <<<"$message" || fail "$name: the message does not say '$expected'"
    ! grep -q "Reinstalling" <<<"$message" || fail "$name: Qt's abort message came through"
    echo "$name: status $status; $(head -n 1 <<<"$message")"
done
[ "$failures" = 0 ] && echo PASS
