#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb, which is stopped again afterwards. Where
# the session has no runtime directory the command gets a private one, removed afterwards too
# (else Qt makes one of its own in the temporary folder, and leaves it there).
#   scripts/with-xvfb.sh COMMAND...
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"
start_xvfb
[ -n "${XDG_RUNTIME_DIR:-}" ] || private_runtime_dir
"$@"
