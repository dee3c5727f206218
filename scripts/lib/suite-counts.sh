# shellcheck shell=bash
# Sourced by test.sh: what a suite's log says of it, for the line test.sh ends with.
#   suite_count NAME LOG          ctest's passed/total (and skipped), or the inputs of each fuzzer
#   tell_skips LOG BUILD_DIR      each test ctest skipped, with its reason, on stderr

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
