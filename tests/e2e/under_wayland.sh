#!/usr/bin/env bash
# Runs the form tests natively on Wayland, in a private headless Weston.
#   under_wayland.sh FORM_TESTS [PROGRAM]
# With PROGRAM, also checks that it starts in a session that offers Wayland alone.
# A headless compositor gives the keyboard to no window, so the two tests of the start-up
# focus and the tab order are left to the other platforms.
set -euo pipefail
form_tests=$1
program=${2:-}
source "$(dirname "$0")/../../scripts/session.sh"
source "$(dirname "$0")/weston.sh"
private_runtime_dir
at_exit 'kill "${weston:-}" 2>/dev/null || true'
start_weston scatter-test
# Under AddressSanitizer: unwind allocations the slow way, so that a leak inside the EGL
# driver still shows the Qt frame that tests/lsan.supp names. Without sanitizers it is unused.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
# Qt 6.4's own Wayland text input dereferences the seat, and a headless compositor has none:
# the compose input context stands in, as it does on X11.
WAYLAND_DISPLAY=scatter-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose \
    SCATTER_EXPECT_PLATFORM=wayland \
    ${SCATTER_WRAP:-} "$form_tests" --gtest_filter='-*StartsEmptyWithTheFocus*:*TabRuns*'

if [ -n "$program" ]; then
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=scatter-test "$program" &
    started=$!
    sleep 2
    kill -0 "$started" 2>/dev/null || { echo "FAIL: the program did not stay up on Wayland alone" >&2; exit 1; }
    kill "$started"
    wait "$started" || true
fi
