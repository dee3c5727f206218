#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb, which is stopped again afterwards.
#   scripts/with-xvfb.sh COMMAND...
set -euo pipefail
source "$(dirname "$0")/session.sh"
start_xvfb
"$@"
