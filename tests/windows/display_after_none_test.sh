#!/usr/bin/env bash
# A Windows program given a display right after one given none can make its windows, in one
# prefix: as when a form test is run on its own (the prefix was just set up without a display)
# or right after a test without windows.
#   display_after_none_test.sh PROGRAM_WITHOUT_WINDOWS.exe FORM_TESTS.exe
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
exec "$here/scripts/with-wine.sh" bash -c '
    env -u DISPLAY "$1/scripts/with-wine.sh" "$2" >/dev/null
    "$1/scripts/with-xvfb.sh" "$1/scripts/with-wine.sh" "$3" \
        --gtest_filter=FormTest.IsTheLayoutsResizableWindowInTheButtonFaceColour || {
        echo "FAIL: a program given a display right after one given none made no window" \
            "(the prefix'"'"'s desktop was still the one without a display driver)" >&2
        exit 1
    }' _ "$here" "$1" "$2"
