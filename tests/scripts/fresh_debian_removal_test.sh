#!/usr/bin/env bash
# The fresh system's removal refuses while a folder from outside is still mounted inside it:
# removing then would empty that folder too (rm's --one-file-system does not stop at a bind
# mount of the same file system). In a mount namespace of its own, a scratch folder with a file
# is bind-mounted inside a scratch system's root and the removal is asked for: it must fail,
# say what is mounted, and leave the root, the mount and the folder's file in place.
# Runs as root; skips otherwise, or where no mount namespace can be made.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root (mount namespaces and bind mounts)"; exit 77; }
if [ -z "${FRESH_DEBIAN_TEST_INSIDE:-}" ]; then
    unshare --mount --propagation private true 2>/dev/null ||
        { echo "SKIP: no mount namespace can be made here (unshare --mount)"; exit 77; }
    FRESH_DEBIAN_TEST_INSIDE=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi

scratch=$(mktemp -d)
cleanup() {
    umount -R "$scratch/system/home/host" 2>/dev/null || true
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/system/home/host" "$scratch/host"
echo "the user's own" >"$scratch/host/file"
mount --bind "$scratch/host" "$scratch/system/home/host"

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/scripts/lib/fresh-debian-lib.sh"
FRESH_DEBIAN_ROOT=$scratch/system
status=0
fresh_debian_remove 2>"$scratch/said" || status=$?
said=$(cat "$scratch/said")
trap - EXIT INT TERM # The removal clears the library's traps; ours come back.
trap cleanup EXIT

[ "$status" -ne 0 ] || fail "the removal went ahead with $scratch/system/home/host mounted"
[ -f "$scratch/host/file" ] || fail "the removal emptied the folder mounted inside"
[ -d "$scratch/system" ] || fail "the removal took the root away"
mountpoint -q "$scratch/system/home/host" || fail "the removal unmounted the folder from outside"
grep -qF "$scratch/system/home/host" <<<"$said" ||
    fail "the refusal does not name what is mounted; it said: ${said:-nothing}"
echo "refused, saying: $said"
