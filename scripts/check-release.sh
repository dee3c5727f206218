#!/usr/bin/env bash
# Checks scripts/release.sh as a user of it would: in a fresh clone of the last commit it is run
# twice, and both runs must make the five files, byte for byte the same. Then every file is
# opened and held against what the README says it holds (scripts/check-release-contents.sh), and
# that check is made to refuse copies of the release with a fault planted in each.
#   scripts/check-release.sh
#   scripts/check-release.sh --same DIST DIST   only the comparison of two runs' files (which
#                                               the script checks test on made-up releases)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The two runs made the same files, byte for byte.
same_runs() { # DIST DIST
    [ "$(ls -A "$1")" = "$(ls -A "$2")" ] || fail "the two runs made different files"
    local file
    for file in "$1"/*; do
        cmp -s "$file" "$2/${file##*/}" || fail "${file##*/} differs between the two runs"
    done
}
if [ "${1:-}" = --same ]; then
    same_runs "$2" "$3"
    echo "both runs made the same bytes"
    exit 0
fi
commit=$(git -C "$root" rev-parse HEAD)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-release.XXXXXX")
at_exit "rm -rf $(printf %q "$scratch")"

git clone --quiet --no-checkout "$root" "$scratch/scatter"
git -C "$scratch/scatter" checkout --quiet --detach "$commit"
for run in 1 2; do
    echo "release, run $run of 2 (log: its folder's release.log)"
    (cd "$scratch/scatter" && scripts/release.sh) >"$scratch/release-$run.log" 2>&1 \
        || { tail -n 30 "$scratch/release-$run.log" >&2; fail "run $run of scripts/release.sh failed"; }
    mv "$scratch/scatter/dist" "$scratch/dist-$run"
done
"$scratch/scatter/scripts/check-release-contents.sh" "$scratch/dist-1" "$scratch/scatter" || fail "the release holds what it should not"
same_runs "$scratch/dist-1" "$scratch/dist-2"
"$scratch/scatter/tests/scripts/release_contents_test.sh" "$scratch/dist-1" "$scratch/scatter" >"$scratch/faults.log" 2>&1 \
    || { cat "$scratch/faults.log" >&2; fail "the check of the release's files let a fault through"; }
tail -n 1 "$scratch/faults.log"
cat "$scratch/dist-1/SHA256SUMS"
echo "PASS: both runs made the same bytes, which hold what the README says"
