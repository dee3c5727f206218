# shellcheck shell=bash
# Sourced by test.sh: what a suite's log says of it, for the line test.sh ends with.
#   suite_count NAME LOG          ctest's passed/total (and skipped), or the inputs of each fuzzer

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
