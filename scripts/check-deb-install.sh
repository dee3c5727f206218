#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian system of the given release and checks it
# as a user would meet it:
#   1. the package builds there with scripts/build-deb.sh, lintian clean (skipped when a
#      package is given), on a fresh system of its own that is removed again;
#   2. on a second fresh system, what the package depends on goes in first (without
#      Recommends: the Depends alone must bring the Kai and Liberation fonts), then the
#      package itself with `apt-get install ./scatter_….deb`;
#   3. scatter starts from its desktop entry's Exec line on a private Xvfb, its captions are
#      text and not boxes in a screenshot, and END exits with 0 (tests/e2e/installed_test.sh);
#   4. `apt-get remove scatter` leaves no record of it in dpkg, and gives back the file tree
#      as it was with only its dependencies installed: nothing of it, nothing made for it.
# It prints the time each step took; the package goes to build/deb-install/, and the
# screenshots too when the run from the desktop entry fails.
# The repository's committed tree (HEAD) is what is built and tested.
#   scripts/check-deb-install.sh RELEASE [PACKAGE.deb]     (RELEASE: bookworm, trixie)
# Needs root and a network that reaches Debian's default mirror; installs debootstrap if missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/fresh-debian-lib.sh"
fresh_debian_isolate "$0" "$@"
release=${1:?usage: scripts/check-deb-install.sh RELEASE [PACKAGE.deb]}
source "$here/lib/packages.sh"
ensure_packages debootstrap
given=${2:+$(realpath "$2")}
tree=/scatter
out="$(dirname "$here")/build/deb-install/$release"
rm -rf "$out"
mkdir -p "$out"

FRESH_DEBIAN_RELEASE=$release
inside() { fresh_debian_in "$tree" "$1"; }

quietly() {
    local log=$out/$1
    shift
    "$@" >>"$log" 2>&1 || { tail -n 30 "$log" >&2; return 1; }
}

build_package() {
    fresh_debian_create "$release" && fresh_debian_copy_repository "$tree" || return 1
    quietly build.log inside scripts/build-deb.sh || return 1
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

install_dependencies() {
    cp "$deb" "$FRESH_DEBIAN_ROOT/tmp/"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    quietly install.log inside "apt-get satisfy -y -qq --no-install-recommends '$depends'" || return 1
    local families
    families=$(inside 'fc-list : family')
    grep -qE 'AR PL (KaitiM Big5|UKai)' <<<"$families" || { echo "the Depends bring no Kai font" >&2; return 1; }
    grep -q 'Liberation Sans' <<<"$families" || { echo "the Depends bring no Liberation Sans" >&2; return 1; }
}

install_package() {
    quietly install.log inside "apt-get install -y -qq --no-install-recommends /tmp/${deb##*/}" || return 1
    inside 'dpkg-query -W -f="\${Package} \${Version}: \${Installed-Size} KiB installed\n" scatter'
}

# The system's /tmp goes with it: the screenshots are brought out only when the run fails.
run_installed() {
    local status=0
    inside 'HOME=$(mktemp -d) SHOTS_DIR=/tmp/shots && export HOME SHOTS_DIR && mkdir -p "$SHOTS_DIR" &&
        scripts/with-xvfb.sh tests/e2e/installed_test.sh' || status=$?
    if [ "$status" != 0 ]; then
        cp -r "$FRESH_DEBIAN_ROOT/tmp/shots" "$out/" 2>/dev/null &&
            echo "the screenshots and the program's output are in $out/shots" >&2
    fi
    return $status
}

remove_package() {
    quietly install.log inside 'apt-get remove -y -qq scatter' || return 1
    local state records changed
    state=$(inside 'dpkg-query -W -f="\${db:Status-Status}" scatter 2>/dev/null' || true)
    [ -z "$state" ] || [ "$state" = not-installed ] || { echo "dpkg still has scatter as $state" >&2; return 1; }
    records=$(inside 'ls /var/lib/dpkg/info/scatter.* 2>/dev/null' || true)
    [ -z "$records" ] || { echo "dpkg still keeps $records" >&2; return 1; }
    snapshot after-remove
    changed=$(diff "$out/with-dependencies" "$out/after-remove" || true)
    [ -z "$changed" ] || { echo "apt-get remove left the system changed:" >&2; echo "$changed" >&2; return 1; }
}

start=$SECONDS
if [ -n "$given" ]; then
    deb=$given
else
    fresh_debian_step "build the package on a fresh $release" build_package
    deb=$(ls "$out"/scatter_*.deb)
fi
fresh_debian_step "debootstrap $release (minbase)" fresh_debian_create "$release"
fresh_debian_copy_repository "$tree"
fresh_debian_step "install Xvfb, xdotool and the screenshot tools" quietly tools.log \
    inside 'source scripts/lib/packages.sh && ensure_packages xvfb xdotool x11-apps imagemagick python3'
fresh_debian_step "install what the package depends on" install_dependencies
snapshot with-dependencies
fresh_debian_step "apt-get install ${deb##*/}" install_package
fresh_debian_step "start from the desktop entry, captions, END" run_installed
fresh_debian_step "apt-get remove scatter leaves nothing" remove_package

echo
echo "Fresh Debian $release ($(cat "$FRESH_DEBIAN_ROOT/etc/debian_version")): the package installs, runs and goes again"
fresh_debian_timings
printf '%6d s  in all\n' $((SECONDS - start))
