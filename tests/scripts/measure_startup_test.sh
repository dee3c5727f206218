#!/usr/bin/env bash
# What scripts/measure-startup.sh --run-sh --check checks of its own starts (the README's figure
# of ./run.sh against a direct start comes from it): first its check (startup_table.py --check)
# on made-up starts, a sound run and one fault in each of the others, which it must refuse,
# saying so; then two real pairs, whose last line must say both sides were pinned, ran the
# program and had its exec seen after taskset's. Two pairs are too few for the clocks' ratios
# to agree on a busy machine, so there only that may be reported.
#   measure_startup_test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=$top/build/default/app/scatter
[ -x "$program" ] && [ -x "$top/build/default/tests/perf/damage_clock" ] && command -v taskset >/dev/null ||
    { echo "SKIP: needs the Linux build with damage_clock, and taskset"; exit 77; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Two pairs by each clock: first_frame's map_ms frame_ms peak_kib; damage_clock's map_ms
# frame_ms exec_ms execs first_exec_ms cores program; in one line, each start ending in ';'.
starts() { # DIRECT_CORES RUN_SH_EXECS DIRECT_LAST_EXEC SECOND_CLOCK_SCATTER_FRAME
    local pair
    for pair in 1 2; do
        printf '%s;' "first_frame $pair scatter 28.0 31.0 33000" "first_frame $pair baseline 23.0 26.0 33000" \
            "damage_clock $pair scatter 28.0 $4 4.6 $2 0.2 0-3 $program" \
            "damage_clock $pair baseline 23.0 26.0 $3 2 0.2 $1 $program"
    done
}
# what is wrong | the starts | what the check must say ("" for a sound run)
cases=(
    "nothing|$(starts 0-3 4 0.9 31.5)|"
    "the direct start not pinned|$(starts 0-14 4 0.9 31.5)|pair 1 baseline: the program ran on cores 0-14, not 0-3"
    "taskset's exec taken for the program's|$(starts 0-3 4 0.2 31.5)|pair 1 baseline: 2 execs, the last at 0.2 ms and the first at 0.2 ms"
    "./run.sh's execs not seen through|$(starts 0-3 1 0.9 31.5)|pair 1 scatter: 1 execs"
    "the clocks disagree|$(starts 0-3 4 0.9 36.0)|the clocks' ratios 1.19 and 1.38 differ by 16%"
    "damage_clock's lines missing|$(starts 0-3 4 0.9 31.5 | sed 's/damage_clock [^;]*;//g')|no pair of starts timed by damage_clock"
    "a start that failed, left out|$(starts 0-3 4 0.9 31.5 | sed 's/first_frame 2 scatter [^;]*;/first_frame 2 scatter failed;/')|checked: both sides on cores 0-3 running scatter; the program's exec after taskset's"
    "no exec seen, as without CAP_NET_ADMIN|$(starts 0-3 0 -1.0 31.5 | sed 's/ 2 0.2 0-3/ 0 -1.0 0-3/g')|checked: both sides on cores 0-3 running scatter; the execs not seen"
    "another program timed|$(starts 0-3 4 0.9 31.5 | sed 's|/scatter;|/baseline_window;|g')|the program timed was"
)
for row in "${cases[@]}"; do
    IFS='|' read -r wrong lines expected <<<"$row"
    status=0
    said=$(tr ';' '\n' <<<"$lines" | python3 "$top/scripts/startup_table.py" --check 0-3 "$program" 2>&1) || status=$?
    if [ -z "$expected" ]; then
        [ "$status" = 0 ] && [[ "$said" == "checked: both sides on cores 0-3 running scatter; the program's exec after taskset's;"* ]] ||
            fail "a sound run: status $status, said: $said"
    elif [[ "$expected" == checked:* ]]; then
        [ "$status" = 0 ] && [[ "$said" == "$expected"* ]] || fail "$wrong: status $status, said: $said"
    elif [ "$status" = 0 ] || ! grep -qF -- "$expected" <<<"$said"; then
        fail "$wrong: status $status, said: $said"
    else
        echo "refused, $wrong: $(head -n 1 <<<"$said")"
    fi
done

# Two real pairs.
status=0
said=$(SCATTER_CORES=0-1 "$top/scripts/measure-startup.sh" --run-sh --check 2 2>&1) || status=$?
last=${said##*$'\n'}
# Root has the process connector, and so sees the execs; others may not.
seen="the program's exec after"
[ "$(id -u)" = 0 ] || seen=
if [ "$status" = 0 ]; then
    [[ "$last" == "checked: both sides on cores 0-1 running scatter; $seen"* ]] ||
        fail "two real pairs: the last line is: $last"
elif grep -v "^the clocks' ratios .* differ by" <<<"$said" | grep -q '^pair '; then
    fail "two real pairs: $(grep '^pair ' <<<"$said" | head -n 3)"
elif [[ "$last" != "check failed (1 faults above): both sides on cores 0-1 running scatter; $seen"* ]]; then
    fail "two real pairs: status $status, said: $said"
fi
# Both clocks' tables, headed by the two ways of starting, the second with the program's exec.
[ "$(grep -cE '^ +\./run\.sh +direct +ratio$' <<<"$said")" = 2 ] ||
    fail "two real pairs: not two tables headed ./run.sh and direct: $said"
grep -q '^exec of the program ' <<<"$said" || fail "two real pairs: no table of damage_clock's, with its exec: $said"
echo "two real pairs: $last"
[ "$failures" = 0 ] && echo "PASS: the check judged each of ${#cases[@]} made-up runs and took the real starts"
[ "$failures" = 0 ]
