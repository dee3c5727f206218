#!/usr/bin/env bash
# What docs/windows.md says of scatter.exe's size, held against this build: under one and a half
# megabytes as built (Debian 13's toolchain makes it a megabyte), and stripped as the release
# strips it (scripts/release.sh), the figure it gives for the Debian release this is, within
# 5 %. Skipped on a release it gives no figure for.
#   exe_size_test.sh SCATTER_EXE DOC
set -euo pipefail
exe=$1 doc=$2
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
x86_64-w64-mingw32-strip -o "$stripped" "$exe"
built=$(stat -c %s "$exe") size=$(stat -c %s "$stripped")
release=$(. /etc/os-release 2>/dev/null && echo "${ID:-}-${VERSION_ID:-}")
grep -q 'of under one and a half megabytes as built' "$doc" || { echo "FAIL: $doc no longer says scatter.exe is under one and a half megabytes as built"; exit 1; }
[ "$built" -lt 1500000 ] || { echo "FAIL: scatter.exe is $built bytes as built, not under one and a half megabytes as $doc says"; exit 1; }
case $release in
    debian-*) quoted=$(grep -oE "about [0-9]+ KB made on Debian ${release#debian-}\b" "$doc" | grep -oE '[0-9]+' | head -n 1 || true) ;;
    *) quoted= ;;
esac
if [ -z "$quoted" ]; then
    echo "scatter.exe is $size bytes stripped; $doc gives no figure for ${release:-this system} to hold it to"
    exit 77
fi
# Within 5 % of the figure, in whole bytes: 100 × size between 95 and 105 × 1000 × figure.
if [ $((size * 100)) -lt $((quoted * 95000)) ] || [ $((size * 100)) -gt $((quoted * 105000)) ]; then
    echo "FAIL: scatter.exe is $size bytes stripped, not about $quoted KB as $doc says for ${release/-/ }"
    exit 1
fi
echo "scatter.exe: $built bytes as built, $size stripped; $doc says about $quoted KB for ${release/-/ }"
