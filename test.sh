#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests: every build's, or those of the builds named.
#   ./test.sh                      Linux, then Windows (under Wine), then the browser (under node
#                                  and headless Chromium)
#   ./test.sh linux|windows|web    that build's tests only (several may be named), installing only
#                                  what they need
#   ./test.sh --list [BUILD...]    what it would install (and which of it is missing) and run,
#                                  and nothing more
# Tests that need a real X server get one of their own: a private Xvfb that is stopped again at
# the end. Every suite runs, also after one fails; it ends with one line: each suite it ran,
# with its count, the failed ones first (and then a status that is not 0).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/lib/packages.sh
source scripts/lib/build.sh
source scripts/lib/session.sh
source scripts/lib/suite-counts.sh

listing=
builds=()
for argument in "$@"; do
    case $argument in
        --list) listing=1 ;;
        linux | windows | web) builds+=("$argument") ;;
        *)
            echo "usage: ./test.sh [--list] [linux] [windows] [web]" >&2
            exit 2
            ;;
    esac
done
[ "${#builds[@]}" -gt 0 ] || builds=(linux windows web)

# Each build's suites, in the order they run: its name and its command. Every suite of a build
# runs, and ./test.sh alone runs every build.
suites_of() {
    case $1 in
        linux)
            suite linux scripts/with-xvfb.sh ctest --preset default
            # A short run of each fuzzer; scripts/fuzz.sh SECONDS runs them longer.
            suite fuzzers scripts/fuzz.sh 10
            ;;
        windows)
            # scatter.exe and its tests, cross-built and run under Wine, all in one fresh prefix.
            suite windows scripts/with-wine.sh cmake --workflow --preset windows
            ;;
        web)
            # The page, built with emscripten: the core tests under node, the page in headless
            # Chromium, and its fields against the Linux build's on a private Xvfb.
            suite web scripts/with-xvfb.sh cmake --workflow --preset web
            ;;
    esac
}

mapfile -t packages < <(for build in "${builds[@]}"; do test_packages "$build"; done | sort -u)
if [ -n "$listing" ]; then
    suite() { echo "suite $1: ${*:2}"; }
    echo "packages: ${packages[*]}"
    mapfile -t missing < <(missing_packages "${packages[@]}")
    echo "missing: ${missing[*]:-none}"
    for build in "${builds[@]}"; do suites_of "$build"; done
    exit 0
fi

ensure_packages "${packages[@]}"
# Every build's tests start the Linux program, or compare their fields with it.
build_program
ensure_runtime_dir

# Runs a suite, keeping what it says (in build/test-logs/) for the last line's counts (ctest
# itself names each test it skipped, with its reason: scripts/tell-skips.sh). A suite
# that fails does not stop the others: each is run, and the last line names the failed first.
passed=()
failed=()
suite() {
    local name=$1 log=build/test-logs/$1.log status=0 count
    shift
    mkdir -p build/test-logs
    "$@" | tee "$log" || status=$?
    count="$name: $(suite_count "$name" "$log")"
    if [ "$status" -eq 0 ]; then passed+=("$count"); else failed+=("$count, FAILED (status $status)"); fi
}

for build in "${builds[@]}"; do suites_of "$build"; done
echo "./test.sh ran: $(printf '%s\n' "${failed[@]}" "${passed[@]}" | sed '/^$/d' | paste -sd ';' | sed 's/;/; /g')"
[ "${#failed[@]}" -eq 0 ]
