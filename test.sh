#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a real X server get
# one of their own: a private Xvfb that is stopped again at the end.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/session.sh

ensure_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_program
ensure_runtime_dir

scripts/with-xvfb.sh ctest --preset default "$@"
# A short run of each fuzzer; scripts/fuzz.sh SECONDS runs them longer.
scripts/fuzz.sh 10
