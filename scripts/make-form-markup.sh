#!/usr/bin/env bash
# Makes app/web/form.html, the form's markup that the page shows before its program is in, from
# the program's own form: builds the browser build, has its program make the form from nothing
# in headless Chromium, writes the form out, and builds again with it. Run it after a change to
# the form (ui/) or to what the web backend sets on its elements; the browser tests fail until
# then, saying so.
#   scripts/make-form-markup.sh
# Needs what ./test.sh installs (cmake --preset web configures build/web).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/web ] || cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
NODE_PATH=build/web/npm/node_modules node scripts/make-form-markup.js build/web/site app/web/form.html
cmake --build --preset web >/dev/null
echo "app/web/form.html made from the program's form"
