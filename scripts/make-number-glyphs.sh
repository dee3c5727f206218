#!/usr/bin/env bash
# Makes platform/backends/web/number_glyphs.cpp, the points' numbers the page draws, from the
# Linux build: its Qt backend draws each number in the field's font and the glyphs are read
# back. Run it after a change of the installed Liberation Sans or of how the Qt backend draws
# text; the number-glyphs test fails until then, saying so.
#   scripts/make-number-glyphs.sh
# Needs what ./test.sh installs (cmake --preset default configures build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/default ] || cmake --preset default >/dev/null
cmake --build --preset default --target number_glyphs >/dev/null
source scripts/lib/session.sh
[ -n "${XDG_RUNTIME_DIR:-}" ] || private_runtime_dir
QT_QPA_PLATFORM=offscreen build/default/tests/number_glyphs platform/backends/web/number_glyphs.cpp
echo "platform/backends/web/number_glyphs.cpp made from the Linux build's numbers"
