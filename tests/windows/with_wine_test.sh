#!/usr/bin/env bash
# scripts/with-wine.sh when its command interrupts it: the command is stopped, the exit status
# tells of the signal, and nothing of the prefix or of Wine's server is left behind. A nested
# call inside the command uses the prefix it is already in. The wrapper is given a TMPDIR, as
# a user may have one, which Wine must not see.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset SCATTER_WINE_PREFIX
mkdir "$scratch/tmp"

status=0
TMPDIR=$scratch/tmp "$here/scripts/with-wine.sh" bash -c '
    "$1/scripts/with-wine.sh" bash -c "echo \"\$WINEPREFIX\"" >"$2/nested"
    echo "$WINEPREFIX" >"$2/outer"
    cat "$WINEPREFIX/wineserver" >"$2/server" 2>/dev/null || true
    echo $$ >"$2/pid"
    kill -TERM $PPID
    exec sleep 60' _ "$here" "$scratch" || status=$?

fail() { echo "with-wine.sh: $*" >&2; exit 1; }
[ "$status" -eq 143 ] || fail "exit status $status after TERM, not 143"
cmp -s "$scratch/outer" "$scratch/nested" || fail "the nested call made a prefix of its own"
! kill -0 "$(cat "$scratch/pid")" 2>/dev/null || fail "the command still runs"
[ -z "$(ls -A "$scratch/tmp")" ] || fail "left behind: $(ls -A "$scratch/tmp")"
server=$(cat "$scratch/server")
[ -z "$server" ] || [ ! -e "/tmp/$server" ] || fail "left behind: /tmp/$server"
