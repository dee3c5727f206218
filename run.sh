#!/usr/bin/env bash
# Installs what is missing, builds, and starts scatter.
set -euo pipefail
# The folder of this script, without starting dirname: every millisecond here delays the window.
case $0 in */*) cd "${0%/*}" ;; esac
source scripts/lib/packages.sh
source scripts/lib/session.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scatter is a desktop program and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run it from a desktop session (or under Xvfb: xvfb-run ./run.sh, from the xvfb package)." >&2
    exit 1
fi
# The check is made again only when a package came or went on the machine: see packages.sh.
ensure_packages_stamped build/packages-checked "${RUN_PACKAGES[@]}"
# SCATTER_PRESET picks another build of the same sources: asan for the sanitizer build.
preset=${SCATTER_PRESET:-default}
# The first build takes a while: show its progress, on stderr, so that stdout stays the program's.
[ -x "build/$preset/app/scatter" ] || echo "Building scatter (the first time takes under a minute)..." >&2
build_program "$preset" program >&2
ensure_runtime_dir
exec "build/$preset/app/scatter"
