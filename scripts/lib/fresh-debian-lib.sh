# shellcheck shell=bash
# Sourced by scripts that try something on a fresh Debian system: a minbase system made with
# debootstrap in a temporary folder, commands run in it as root, and its removal afterwards.
#
#   source scripts/lib/fresh-debian-lib.sh
#   fresh_debian_isolate "$0" "$@"     # first: the rest runs in a mount namespace of its own
#   fresh_debian_create bookworm       # debootstraps, mounts, sets FRESH_DEBIAN_ROOT
#   fresh_debian_copy_repository /scatter
#   fresh_debian_run bash -c 'cd /scatter && ./test.sh'
#
# The system is removed when the calling script exits, also on Ctrl-C or TERM, and only once
# nothing is mounted inside it any more. Downloaded packages are kept between runs, one
# folder a release, under FRESH_DEBIAN_CACHE (default: ~/.cache/scatter-fresh-debian).
# FRESH_DEBIAN_KEEP=1 leaves the (unmounted) system in place for a look afterwards.
# Needs root, debootstrap and a network that reaches Debian's default mirror. A host that
# reaches the web through a proxy of its own trusts that proxy for node with
# NODE_EXTRA_CA_CERTS; the system is given the same certificates, so that npm inside reaches
# its registry as the host's does.

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# Where the system is mounted from the host, inside out: the last is unmounted first.
FRESH_DEBIAN_MOUNTS=(proc sys dev tmp var/cache/apt/archives)
FRESH_DEBIAN_ROOT=

# Re-runs the calling script in a private mount namespace, unless it already is in one: the
# mounts made for the system are then never seen outside, and go with the namespace even if
# the script is killed outright.
fresh_debian_isolate() {
    [ -n "${FRESH_DEBIAN_ISOLATED:-}" ] && return 0
    [ "$(id -u)" -eq 0 ] || { echo "This needs root (debootstrap, mount, chroot)." >&2; exit 1; }
    FRESH_DEBIAN_ISOLATED=1 exec unshare --mount --propagation private -- bash "$@"
}

fresh_debian_cache() {
    # A CI job may run with no HOME; the user's home from the password database stands in.
    local home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
    echo "${FRESH_DEBIAN_CACHE:-${XDG_CACHE_HOME:-${home:-/root}/.cache}/scatter-fresh-debian}/$1"
}

# Debootstraps RELEASE (bookworm, trixie, ...) from debootstrap's default mirror into a new
# temporary folder and mounts what programs inside need.
fresh_debian_create() {
    local release=$1 cache
    cache=$(fresh_debian_cache "$release")
    mkdir -p "$cache/debootstrap" "$cache/apt" || return 1
    FRESH_DEBIAN_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/fresh-$release.XXXXXX") || return 1
    # A system's root is open to all: apt downloads as its own user.
    chmod 755 "$FRESH_DEBIAN_ROOT"
    at_exit fresh_debian_remove
    local log=$FRESH_DEBIAN_ROOT/debootstrap.log
    if ! debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" \
        "$FRESH_DEBIAN_ROOT" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "debootstrap $release failed" >&2
        return 1
    fi
    rm -f "$log"
    fresh_debian_mount "$cache/apt"
}

# Mounts /proc, the host's /dev and /sys, a fresh /tmp and the package cache APT_CACHE.
fresh_debian_mount() {
    local root=$FRESH_DEBIAN_ROOT apt_cache=$1 tree
    mount -t proc proc "$root/proc" || return 1
    # The host's trees, as slaves: nothing unmounted in here is ever unmounted on the host.
    for tree in sys dev; do
        mount --rbind "/$tree" "$root/$tree" && mount --make-rslave "$root/$tree" || return 1
    done
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" || return 1
    if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -r "$NODE_EXTRA_CA_CERTS" ]; then
        cp "$NODE_EXTRA_CA_CERTS" "$root/tmp/host-extra-ca.crt" || return 1
    fi
    mount --bind "$apt_cache" "$root/var/cache/apt/archives"
}

# Copies the repository's committed tree (HEAD, without the build folders) to DIR inside.
fresh_debian_copy_repository() {
    local dir=$1 repository
    repository=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
    mkdir -p "$FRESH_DEBIAN_ROOT$dir"
    git -C "$repository" archive --format=tar HEAD | tar -x -C "$FRESH_DEBIAN_ROOT$dir"
}

# Runs a command inside as root, as a fresh login would: a plain environment, CI=true, no
# standard input. It runs as a job of its own, so that TERM or Ctrl-C reach the caller's trap
# at once rather than when the command is over.
fresh_debian_run() {
    local extra=()
    [ -f "$FRESH_DEBIAN_ROOT/tmp/host-extra-ca.crt" ] &&
        extra=(NODE_EXTRA_CA_CERTS=/tmp/host-extra-ca.crt)
    # A machine shared with other builds keeps this one to its share of the cores.
    [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] && extra+=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
    chroot "$FRESH_DEBIAN_ROOT" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI=true \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${extra[@]}" \
        bash -c 'cd "$HOME" && exec "$@"' bash "$@" </dev/null &
    wait $!
}

# Ends what still runs inside: the system cannot be unmounted while a process holds a file in
# it. They are the processes whose root is the system's folder.
fresh_debian_stop_processes() {
    local signal pid pids
    for signal in TERM KILL; do
        pids=()
        for pid in /proc/[0-9]*; do
            [ "$(readlink "$pid/root" 2>/dev/null)" = "$FRESH_DEBIAN_ROOT" ] && pids+=("${pid#/proc/}")
        done
        [ "${#pids[@]}" -eq 0 ] && return 0
        kill "-$signal" "${pids[@]}" 2>/dev/null || true
        sleep 1
    done
}

# Unmounts everything inside, checks that nothing is mounted there any more, and only then
# removes the folder, without ever crossing into another file system.
fresh_debian_remove() {
    local root=$FRESH_DEBIAN_ROOT mounted
    [ -n "$root" ] && [ -d "$root" ] || return 0
    fresh_debian_stop_processes
    fresh_debian_unmount || {
        # Something out here still holds a file inside: detach what is left instead.
        sleep 2
        fresh_debian_unmount --lazy
    }
    mounted=$(fresh_debian_mounted)
    if [ -n "$mounted" ]; then
        echo "Still mounted, so $root is left in place:" $mounted >&2
        return 1
    fi
    if [ -n "${FRESH_DEBIAN_KEEP:-}" ]; then
        echo "Kept the system in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    FRESH_DEBIAN_ROOT=
}

# Unmounts the system's mounts, the last mounted first; fails if one stays.
fresh_debian_unmount() {
    local i target status=0
    for ((i = ${#FRESH_DEBIAN_MOUNTS[@]} - 1; i >= 0; i--)); do
        target=$FRESH_DEBIAN_ROOT/${FRESH_DEBIAN_MOUNTS[i]}
        if mountpoint -q "$target"; then
            umount -R "$@" "$target" || status=1
        fi
    done
    return "$status"
}

# Whatever is still mounted inside: the system's own mount points, and anything below them.
fresh_debian_mounted() {
    local name
    awk -v root="$FRESH_DEBIAN_ROOT/" 'index($5, root) == 1 { print $5 }' /proc/self/mountinfo
    for name in "${FRESH_DEBIAN_MOUNTS[@]}"; do
        if mountpoint -q "$FRESH_DEBIAN_ROOT/$name"; then
            echo "$FRESH_DEBIAN_ROOT/$name"
        fi
    done
}

# The steps of a check, each timed: the first that fails ends the check with its name (and
# FRESH_DEBIAN_RELEASE, where the check has set it) and the times of the steps before it, and
# fresh_debian_timings prints how long each took.
FRESH_DEBIAN_TIMINGS=()
fresh_debian_step() {
    local name=$1 began=$SECONDS
    shift
    echo "=== $name"
    "$@" || {
        echo "FAIL: $name${FRESH_DEBIAN_RELEASE:+ ($FRESH_DEBIAN_RELEASE)}, after $((SECONDS - began)) s; the steps before it:" >&2
        fresh_debian_timings >&2
        exit 1
    }
    FRESH_DEBIAN_TIMINGS+=("$(printf '%6d s  %s' $((SECONDS - began)) "$name")")
}
fresh_debian_timings() { printf '%s\n' "${FRESH_DEBIAN_TIMINGS[@]}"; }

# Runs a line of shell inside the system, in the given folder.
fresh_debian_in() { fresh_debian_run bash -c "cd $1 && $2"; }
