#!/usr/bin/env bash
# Checks scripts/release.sh as a user of it would: in a fresh clone of the last commit it is run
# twice, and both runs must make the five files, byte for byte the same.
#   scripts/check-release.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/session.sh"
commit=$(git -C "$root" rev-parse HEAD)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-release.XXXXXX")
at_exit "rm -rf $(printf %q "$scratch")"
fail() { echo "FAIL: $*" >&2; exit 1; }

git clone --quiet --no-checkout "$root" "$scratch/scatter"
git -C "$scratch/scatter" checkout --quiet --detach "$commit"
version=$(. "$scratch/scatter/app/identity.env" && echo "$VERSION")
for run in 1 2; do
    echo "release, run $run of 2 (log: its folder's release.log)"
    (cd "$scratch/scatter" && scripts/release.sh) >"$scratch/release-$run.log" 2>&1 \
        || { tail -n 30 "$scratch/release-$run.log" >&2; fail "run $run of scripts/release.sh failed"; }
    mv "$scratch/scatter/dist" "$scratch/dist-$run"
done
expected=("scatter_${version}_amd64.deb" "scatter-$version-windows-x86_64.zip" "scatter-$version-web.zip"
          "scatter-$version.tar.gz" SHA256SUMS)
[ "$(ls "$scratch/dist-1" | sort)" = "$(printf '%s\n' "${expected[@]}" | sort)" ] \
    || fail "dist/ holds $(ls "$scratch/dist-1" | tr '\n' ' ')rather than ${expected[*]}"
(cd "$scratch/dist-1" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
for file in "${expected[@]}"; do
    cmp -s "$scratch/dist-1/$file" "$scratch/dist-2/$file" || fail "$file differs between the two runs"
done
cat "$scratch/dist-1/SHA256SUMS"
echo "PASS: both runs made the same bytes"
