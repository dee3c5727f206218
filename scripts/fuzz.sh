#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with ASan and UBSan) and runs each for a while.
#   scripts/fuzz.sh            10 seconds a target, as ./test.sh runs them
#   scripts/fuzz.sh 600        ten minutes a target
# New inputs that reach new code go into a scratch corpus; the seeds in tests/fuzz/corpus
# stay as they are. A crash leaves its input in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
mkdir -p build/fuzz/crashes
for target in strtoint canvas; do
    scratch=build/fuzz/corpus-$target
    mkdir -p "$scratch"
    echo "fuzzing $target for ${seconds}s"
    log=build/fuzz/$target.log
    status=0
    ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=20000 \
        -artifact_prefix=build/fuzz/crashes/ -print_final_stats=1 \
        "$scratch" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "fuzz_$target failed; its input is in build/fuzz/crashes/" >&2
        exit 1
    fi
done
