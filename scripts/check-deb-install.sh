#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian system of the given release and checks it
# as a user would meet it:
#   1. the package builds there with scripts/build-deb.sh, lintian clean (skipped when a
#      package is given), on a fresh system of its own that is removed again;
#   2. on a second fresh system, `apt-get install ./scatter_….deb` (without Recommends: the
#      Depends alone must bring the fonts) puts the Kai and Liberation fonts in place;
#   3. scatter starts from its desktop entry's Exec line on a private Xvfb, its captions are
#      text and not boxes in a screenshot, and END exits with 0 (tests/e2e/installed_test.sh);
#   4. `apt-get remove scatter` leaves no file of it and no record of it in dpkg, and
#      `apt-get autoremove --purge` after it gives back the file tree from before the install.
# It prints the time each step took; the screenshot and the package go to build/deb-install/.
# The repository's committed tree (HEAD) is what is built and tested.
#   scripts/check-deb-install.sh RELEASE [PACKAGE.deb]     (RELEASE: bookworm, trixie)
# Needs root, debootstrap, and a network that reaches Debian's default mirror.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fresh-debian-lib.sh"
fresh_debian_isolate "$0" "$@"
release=${1:?usage: scripts/check-deb-install.sh RELEASE [PACKAGE.deb]}
given=${2:+$(realpath "$2")}
tree=/scatter
out="$here/../build/deb-install/$release"
rm -rf "$out"
mkdir -p "$out"

timings=()
step() {
    local name=$1 began=$SECONDS
    shift
    echo "=== $name"
    "$@" || { echo "FAIL: $name ($release)" >&2; exit 1; }
    timings+=("$(printf '%6d s  %s' $((SECONDS - began)) "$name")")
}
inside() { fresh_debian_run bash -c "cd $tree && $1"; }

build_package() {
    fresh_debian_create "$release" && fresh_debian_copy_repository "$tree" || return 1
    inside scripts/build-deb.sh >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log" >&2; return 1; }
    sed -n '/^lintian:/,$p' "$out/build.log"
    cp "$FRESH_DEBIAN_ROOT$tree"/build/deb/scatter_*.deb "$out/"
    fresh_debian_remove
}

# Every path of the system but the changing state of apt, dpkg, logs and caches, the kernel's
# trees and this repository's copy.
snapshot() {
    inside "find / -xdev \\( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \\
        -o -path /var/log -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg \\
        -o -path $tree \\) -prune -o -print | sort" >"$out/$1"
}

install_package() {
    cp "$deb" "$FRESH_DEBIAN_ROOT/tmp/"
    inside "apt-get install -y -qq --no-install-recommends /tmp/${deb##*/}" >"$out/install.log" 2>&1 \
        || { tail -n 30 "$out/install.log" >&2; return 1; }
    inside 'dpkg-query -W -f="\${Package} \${Version}: \${Installed-Size} KiB installed\n" scatter'
    inside 'dpkg -L scatter' >"$out/package-files"
    local families
    families=$(inside 'fc-list : family')
    grep -qE 'AR PL (KaitiM Big5|UKai)' <<<"$families" || { echo "no Kai font came with the package" >&2; return 1; }
    grep -q 'Liberation Sans' <<<"$families" || { echo "no Liberation Sans came with the package" >&2; return 1; }
}

run_installed() {
    inside 'HOME=$(mktemp -d) SHOTS_DIR=$(mktemp -d) && export HOME SHOTS_DIR &&
        scripts/with-xvfb.sh tests/e2e/installed_test.sh; status=$?; cp "$SHOTS_DIR"/captions.png /tmp/ 2>/dev/null; exit $status'
    local status=$?
    cp "$FRESH_DEBIAN_ROOT/tmp/captions.png" "$out/" 2>/dev/null || true
    return $status
}

remove_package() {
    inside 'apt-get remove -y -qq scatter' >>"$out/install.log" 2>&1 || return 1
    local state left
    state=$(inside 'dpkg-query -W -f="\${db:Status-Status}" scatter 2>/dev/null; ls /var/lib/dpkg/info/scatter.* 2>/dev/null' || true)
    [ -z "$state" ] || [ "$state" = not-installed ] || { echo "dpkg still knows scatter: $state" >&2; return 1; }
    snapshot after-remove
    # A directory may stay when others share it; a file may not.
    left=$(grep -Fxf "$out/after-remove" "$out/package-files" | while read -r path; do
        inside "[ -d '$path' ] || echo '$path'"
    done)
    [ -z "$left" ] || { echo "left behind after apt-get remove:" >&2; echo "$left" >&2; return 1; }
}

undo_dependencies() {
    inside 'apt-get autoremove --purge -y -qq' >>"$out/install.log" 2>&1 || return 1
    snapshot after-autoremove
    local changed
    changed=$(diff "$out/before-install" "$out/after-autoremove" || true)
    [ -z "$changed" ] || { echo "the system differs from before the install:" >&2; echo "$changed" >&2; return 1; }
}

start=$SECONDS
if [ -n "$given" ]; then
    deb=$given
else
    step "build the package on a fresh $release" build_package
    deb=$(ls "$out"/scatter_*.deb)
fi
step "debootstrap $release (minbase)" fresh_debian_create "$release"
fresh_debian_copy_repository "$tree"
step "install Xvfb, xdotool and the screenshot tools" \
    inside 'source scripts/packages.sh && ensure_packages xvfb xdotool x11-apps imagemagick python3'
snapshot before-install
step "apt-get install ${deb##*/}" install_package
step "start from the desktop entry, captions, END" run_installed
step "apt-get remove scatter leaves nothing" remove_package
step "apt-get autoremove --purge restores the system" undo_dependencies

echo
echo "Fresh Debian $release ($(cat "$FRESH_DEBIAN_ROOT/etc/debian_version")): the package installs, runs and goes again"
printf '%s\n' "${timings[@]}"
printf '%6d s  in all\n' $((SECONDS - start))
