#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by cmake --workflow --preset web) on 127.0.0.1
# and prints its address; Ctrl+C stops it.
#   scripts/serve-web.sh [PORT]     (8080 unless told; 0 picks a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
[ -f "$site/index.html" ] || { echo "No $site yet: build it with cmake --workflow --preset web" >&2; exit 1; }
exec node tests/web/server.js "$site" "${1:-8080}"
