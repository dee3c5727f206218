#!/usr/bin/env bash
# Runs the form tests natively on Wayland, in a private headless Weston.
#   under_wayland.sh FORM_TESTS [PROGRAM]
# With PROGRAM, also checks that it starts in a session that offers Wayland alone.
# A headless compositor gives the keyboard to no window, so the two tests of the start-up
# focus and the tab order are left to the other platforms.
set -euo pipefail
form_tests=$1
program=${2:-}
source "$(dirname "$0")/../../scripts/lib/session.sh"
source "$(dirname "$0")/weston.sh"
private_runtime_dir
at_exit 'kill "${weston:-}" 2>/dev/null || true'
start_weston scatter-test
# Under AddressSanitizer: unwind allocations the slow way, so that a leak inside the EGL
# driver still shows the Qt frame that tests/lsan.supp names. Without sanitizers it is unused.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
# Qt 6.4's own Wayland text input dereferences the seat, and a headless compositor has none:
# the compose input context stands in, as it does on X11.
run_form_tests() {
    WAYLAND_DISPLAY=scatter-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose \
        SCATTER_EXPECT_PLATFORM=wayland \
        ${SCATTER_WRAP:-} "$form_tests" --gtest_filter='-*StartsEmptyWithTheFocus*:*TabRuns*'
}
# Qt 6.4's Wayland client races its own frame-callback thread against the window it serves:
# now and then (a few runs in a hundred on a busy machine) that thread crashes in
# QWaylandWindow::handleFrameCallback or trips libwayland's proxy reference count, while every
# test before it has passed. Qt 6.5 reworked that code. On 6.4 a run killed by a signal gets one
# more try; a failed check, or a second crash, still fails.
status=0
run_form_tests || status=$?
qt_version=$(dpkg-query -W -f='${Version}' libqt6waylandclient6 2>/dev/null || true)
if [ "$status" -gt 128 ] && [[ "$qt_version" == 6.4.* ]]; then
    echo "The form tests died of signal $((status - 128)) on Qt $qt_version's Wayland client; once more."
    status=0
    run_form_tests || status=$?
fi
[ "$status" -eq 0 ] || exit "$status"

if [ -n "$program" ]; then
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=scatter-test "$program" &
    started=$!
    sleep 2
    kill -0 "$started" 2>/dev/null || { echo "FAIL: the program did not stay up on Wayland alone" >&2; exit 1; }
    kill "$started"
    wait "$started" || true
fi
