#!/usr/bin/env bash
# The steps of a fresh-system check (fresh_debian_step, scripts/lib/fresh-debian-lib.sh): each
# that passes is timed, and the first that fails ends the check with status 1, naming itself
# and the release, with the times of the steps before it; a step after it never runs.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

status=0
said=$(bash -c 'source "$1/scripts/lib/fresh-debian-lib.sh"
    FRESH_DEBIAN_RELEASE=bookworm
    fresh_debian_step "the first" true
    fresh_debian_step "the second" false
    fresh_debian_step "the third" echo ran the third' _ "$source_dir" 2>&1) || status=$?
[ "$status" = 1 ] || fail "a failed step ended the check with status $status, not 1"
grep -qE '^FAIL: the second \(bookworm\), after [0-9]+ s; the steps before it:$' <<<"$said" ||
    fail "the failed step is not named with its release and time: $said"
grep -qE '^ +[0-9]+ s  the first$' <<<"$said" || fail "the step before it is not timed: $said"
! grep -q 'ran the third' <<<"$said" || fail "a step after the failed one ran"
said=$(bash -c 'source "$1/scripts/lib/fresh-debian-lib.sh"
    fresh_debian_step "one" true; fresh_debian_step "two" true; fresh_debian_timings' _ "$source_dir" 2>&1) ||
    fail "two steps that pass ended with status $?: $said"
[ "$(grep -cE '^ +[0-9]+ s  (one|two)$' <<<"$said")" = 2 ] || fail "two steps that pass are timed as: $said"
echo "a failed step: status $status, named with its release, the step before it timed"

[ "$failures" = 0 ] && echo PASS
