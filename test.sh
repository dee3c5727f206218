#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests: every build's, or those of the builds named.
#   ./test.sh                      Linux, then Windows (under Wine), then the browser (under node
#                                  and headless Chromium)
#   ./test.sh linux|windows|web    that build's tests only (several may be named), installing only
#                                  what they need
#   ./test.sh --list [BUILD...]    what it would install and run, and nothing more
# Tests that need a real X server get one of their own: a private Xvfb that is stopped again at
# the end. It ends with one line: each suite it ran, with its count.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/session.sh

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
    for build in "${builds[@]}"; do suites_of "$build"; done
    exit 0
fi

ensure_packages "${packages[@]}"
# Every build's tests start the Linux program, or compare their fields with it.
build_program
ensure_runtime_dir

# Runs a suite, keeping what it says (in build/test-logs/) for the last line's counts.
ran=()
suite() {
    local name=$1 log=build/test-logs/$1.log
    shift
    mkdir -p build/test-logs
    "$@" | tee "$log"
    ran+=("$name: $(suite_count "$name" "$log")")
    case $name in
        linux) tell_skips "$log" build/default ;;
        windows | web) tell_skips "$log" "build/$name" ;;
    esac
}

# ctest's "passed/total" (the skipped ones are counted apart), or the inputs each fuzzer ran.
suite_count() {
    local name=$1 log=$2
    if [ "$name" = fuzzers ]; then
        awk '/^fuzzing / { target = $2 }
             /^stat::number_of_executed_units:/ { counts = counts (counts ? ", " : "") target " " $2 }
             END { print counts " inputs" }' "$log"
    else
        awk '/tests passed, [0-9]+ tests? failed out of [0-9]+/ { failed = $4; total = $NF }
             /\*\*\*Skipped/ { skipped++ }
             END { printf "%d/%d passed%s", total - failed - skipped, total,
                          skipped ? sprintf(", %d skipped", skipped) : "" }' "$log"
    fi
}

# ctest says only "Skipped": the reason, the test's last line, follows on stderr.
#   tell_skips LOG BUILD_DIR
tell_skips() {
    local name
    for name in $(sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p' "$1"); do
        awk -v name="$name" '
            $0 ~ "^[0-9]+/[0-9]+ Test: " name "$" { inside = 1; said = "" }
            inside && /^<end of output>/ { print name " was skipped: " said; exit }
            inside && /^-+$/ { output = 1; next }
            inside && output && NF { said = $0 }
        ' "$2/Testing/Temporary/LastTest.log" >&2
    done
}

for build in "${builds[@]}"; do suites_of "$build"; done
echo "./test.sh ran: $(printf '%s\n' "${ran[@]}" | paste -sd ';' | sed 's/;/; /g')"
