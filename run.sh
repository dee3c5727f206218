#!/usr/bin/env bash
# Installs what is missing, builds, and starts scatter.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

ensure_packages "${RUN_PACKAGES[@]}"
# SCATTER_PRESET picks another build of the same sources (the tests use asan).
preset=${SCATTER_PRESET:-default}
build_program "$preset" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scatter is a desktop program and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run it from a desktop session (or under Xvfb: xvfb-run ./run.sh)." >&2
    exit 1
fi
ensure_runtime_dir
exec "build/$preset/app/scatter"
