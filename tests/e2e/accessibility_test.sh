#!/usr/bin/env bash
# The program as a screen reader sees it: a private session bus and accessibility bus, the
# program on the X display with Qt's AT-SPI bridge on, and a probe that reads and uses it
# through AT-SPI.
#   accessibility_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/session.sh"
require_display
private_runtime_dir
export program here
dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
    scatter=$!
    trap "kill $scatter $launcher 2>/dev/null || true" EXIT
    /usr/bin/python3 "$here/accessibility_probe.py"
'
