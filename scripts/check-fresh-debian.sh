#!/usr/bin/env bash
# Tries both commands as a new user would, on a fresh Debian system of the given release: a
# minbase system from debootstrap in a temporary folder, the repository's committed tree
# (HEAD) copied into it, and then, as root with no standard input:
#   1. ./run.sh with no display: says it needs one, before installing or building anything
#   2. ./run.sh on a private Xvfb: installs what the program needs, builds, and the window
#      appears; END closes it with exit status 0
#   3. ./test.sh: installs what the tests need, builds, and runs every test
#   4. the whole suite built with the sanitizers, as from a console (no session bus, as CI and
#      SSH have), then its tests again under a session bus of their own
# It prints the time each step took. The system is removed afterwards, also when interrupted.
#   scripts/check-fresh-debian.sh RELEASE       (bookworm, trixie)
# Needs root and a network that reaches Debian's default mirror; installs debootstrap if missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fresh-debian-lib.sh"
fresh_debian_isolate "$0" "$@"
release=${1:?usage: scripts/check-fresh-debian.sh RELEASE (bookworm, trixie)}
source "$here/packages.sh"
ensure_packages debootstrap
tree=/scatter

FRESH_DEBIAN_RELEASE=$release

inside() { fresh_debian_in "$tree" "$1"; }

# Logs are written from inside: no file of the system stays open out here, where it would keep
# the system from being unmounted when the check is interrupted.
run_without_display() {
    local status=0
    inside './run.sh >/tmp/run.log 2>&1' || status=$?
    tail -n 5 "$FRESH_DEBIAN_ROOT/tmp/run.log"
    [ "$status" -eq 1 ] && grep -q 'needs a display' "$FRESH_DEBIAN_ROOT/tmp/run.log"
}

# The check's own tools, not the program's: an X server and a hand on the mouse.
install_driver() { inside 'source scripts/packages.sh && ensure_packages xvfb xauth xdotool'; }

run_and_end() {
    inside 'timeout 300 scripts/with-xvfb.sh bash -c "
        set -e
        ./run.sh & program=\$!
        source tests/e2e/drive.sh
        wait_for_window 280 # run.sh installs and builds first
        click \"\${end_button[@]}\"
        wait \$program"'
}

run_tests() { inside 'set -o pipefail; ./test.sh 2>&1 | tee /tmp/test.log'; }

# Where there is a session bus, Qt talks to it at start-up (the desktop portal, accessibility),
# and what it leaves behind at exit is not the same without one: the suite is run both ways.
run_sanitizer_suite() {
    inside 'set -o pipefail; scripts/with-xvfb.sh cmake --workflow --preset asan 2>&1 |
        tee /tmp/asan.log' &&
        inside 'set -o pipefail; dbus-run-session -- scripts/with-xvfb.sh ctest --preset asan 2>&1 |
            tee /tmp/asan-bus.log'
}

start=$SECONDS
fresh_debian_step "debootstrap $release (minbase)" fresh_debian_create "$release"
fresh_debian_copy_repository "$tree"
fresh_debian_step "./run.sh with no display" run_without_display
fresh_debian_step "install Xvfb and xdotool for the check" install_driver
fresh_debian_step "./run.sh on Xvfb until END" run_and_end
fresh_debian_step "./test.sh" run_tests
fresh_debian_step "the sanitizer suite, without and with a session bus" run_sanitizer_suite

echo
echo "Fresh Debian $release ($(cat "$FRESH_DEBIAN_ROOT/etc/debian_version")): both commands and the sanitizer suite pass"
fresh_debian_timings
printf '%6d s  in all\n' $((SECONDS - start))
grep -E 'tests passed|^fuzzing|number_of_executed_units' "$FRESH_DEBIAN_ROOT/tmp/test.log" || true
grep -H 'tests passed' "$FRESH_DEBIAN_ROOT"/tmp/asan{,-bus}.log | sed 's|^.*/tmp/||' || true
