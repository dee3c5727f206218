#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, for Linux, then for Windows (under
# Wine), then for the browser (under node and headless Chromium). Tests that need a real X
# server get one of their own: a private Xvfb that is stopped again at the end.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/session.sh

ensure_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
build_program
ensure_runtime_dir

scripts/with-xvfb.sh ctest --preset default "$@"
# scatter.exe and its tests, cross-built and run under Wine, all in one fresh prefix.
scripts/with-wine.sh cmake --workflow --preset windows
# The page, built with emscripten: the core tests under node, the page in headless Chromium, and
# its fields against the Linux build's on a private Xvfb.
scripts/with-xvfb.sh cmake --workflow --preset web
# A short run of each fuzzer; scripts/fuzz.sh SECONDS runs them longer.
scripts/fuzz.sh 10
