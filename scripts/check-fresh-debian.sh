#!/usr/bin/env bash
# Tries both commands as a new user would, on a fresh Debian system of the given release: a
# minbase system from debootstrap in a temporary folder, from the release's main archive alone
# (as debootstrap makes it: no security or updates archive, so a Debian 12 as its point release
# shipped it), the repository's committed tree (HEAD) copied into it, and then, as root with no
# standard input:
#   0. what apt says ./run.sh, ./test.sh linux and ./test.sh would install there, each asked
#      on the system as debootstrap left it, written into the README's table for the release
#   1. ./run.sh with no display: says it needs one, before installing or building anything
#   2. ./run.sh on a private Xvfb: installs what the program needs, builds, and the window
#      appears; END closes it with exit status 0
#   3. each other build (web, windows, asan) with only the program's packages: configuring stops
#      with one line that names the packages it lacks
#   4. scripts/release.sh in a git checkout, with no git installed: it installs git (and then
#      stops, as the checkout has a change not committed)
#   5. ./test.sh linux: installs only what the Linux tests need, with apt's progress on stderr,
#      and runs them
#   6. ./test.sh: installs what the other tests need, builds, and runs every test; its last line
#      names each suite it ran
#   7. the whole suite built with the sanitizers, as from a console (no session bus, as CI and
#      SSH have), then its tests again under a session bus of their own
# It prints the time each step took. The system is removed afterwards, also when interrupted.
#   scripts/check-fresh-debian.sh [RELEASE]     (bookworm, trixie; both, one after the other,
#                                                unless told)
# Needs root and a network that reaches Debian's default mirror; installs debootstrap if missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/fresh-debian-lib.sh"
if [ $# -eq 0 ]; then
    # Each release in a process of its own: one that fails does not keep the other from its check.
    status=0
    for release in bookworm trixie; do bash "$0" "$release" || status=1; done
    exit "$status"
fi
fresh_debian_isolate "$0" "$@"
release=$1
source "$here/lib/packages.sh"
source "$here/lib/install-figures.sh"
repository=$(git -C "$here" rev-parse --show-toplevel)
ensure_packages debootstrap
tree=/scatter

FRESH_DEBIAN_RELEASE=$release

inside() { fresh_debian_in "$tree" "$1"; }

# The main archive of the release, and nothing else: no -updates, no -security.
main_archive_alone() {
    local lines
    lines=$(cat "$FRESH_DEBIAN_ROOT"/etc/apt/sources.list "$FRESH_DEBIAN_ROOT"/etc/apt/sources.list.d/*.list \
        2>/dev/null | grep -E '^[[:space:]]*deb[[:space:]]' || true)
    echo "$lines"
    [ -n "$lines" ] && ! awk -v release="$release" '$3 != release { bad = 1 } END { exit !bad }' <<<"$lines" &&
        [ -z "$(ls "$FRESH_DEBIAN_ROOT"/etc/apt/sources.list.d/*.sources 2>/dev/null)" ]
}

# What apt would install for each command on the system as debootstrap left it, asked with
# --assume-no (so nothing is installed) for the packages each command's script names. Written
# into the README's table under the release's column, so that the figures it gives are apt's.
measure_installs() {
    local column row list log figures status=0
    case $release in
        bookworm) column="Debian 12" ;;
        trixie) column="Debian 13" ;;
        *) column= ;;
    esac
    inside 'apt-get update -qq' || return 1
    for row in run linux all; do
        case $row in
            run) list='source scripts/lib/packages.sh && echo "${RUN_PACKAGES[*]}"' ;;
            linux) list='./test.sh --list linux | sed -n "s/^packages: //p"' ;;
            all) list='./test.sh --list | sed -n "s/^packages: //p"' ;;
        esac
        log=$FRESH_DEBIAN_ROOT/tmp/apt-$row.log
        inside "packages=\$($list) && LC_ALL=C apt-get install --assume-no --no-install-recommends \$packages >/tmp/apt-$row.log 2>&1; true"
        figures=$(apt_figures "$log") || { echo "apt said no figures for $row:"; tail -n 5 "$log"; status=1; continue; }
        case $row in
            run) row='`./run.sh`' ;;
            linux) row='`./test.sh linux`' ;;
            all) row='`./test.sh`' ;;
        esac
        echo "$row: $figures"
        [ -z "$column" ] || write_figures "$repository/README.md" "$column" "$row" "$figures" || status=1
    done
    [ -z "$column" ] || git -C "$repository" diff --stat -- README.md
    return "$status"
}

# Logs are written from inside: no file of the system stays open out here, where it would keep
# the system from being unmounted when the check is interrupted.
run_without_display() {
    local status=0
    inside './run.sh >/tmp/run.log 2>&1' || status=$?
    tail -n 5 "$FRESH_DEBIAN_ROOT/tmp/run.log"
    [ "$status" -eq 1 ] && grep -q 'needs a display' "$FRESH_DEBIAN_ROOT/tmp/run.log"
}

# The check's own tools, not the program's: an X server and a hand on the mouse.
install_driver() { inside 'source scripts/lib/packages.sh && ensure_packages xvfb xauth xdotool'; }

run_and_end() {
    inside 'timeout 300 scripts/with-xvfb.sh bash -c "
        set -e
        ./run.sh & program=\$!
        source tests/e2e/drive.sh
        wait_for_window 280 # run.sh installs and builds first
        click \"\${end_button[@]}\"
        wait \$program"'
}

# Configuring each build before its packages are there: one line naming them, and nothing of
# CMake's own stumbling (a toolchain file or node not found, no build program).
configure_names_what_is_missing() {
    local preset package log line status=0
    for preset in web:emscripten windows:g++-mingw-w64-x86-64 asan:libgtest-dev; do
        package=${preset#*:} preset=${preset%%:*} log=$FRESH_DEBIAN_ROOT/tmp/configure-$preset.log
        inside "cmake --preset $preset >/tmp/configure-$preset.log 2>&1" && status=1
        line=$(grep 'needs packages that are missing: apt-get install ' "$log") || line=
        echo "$line"
        [[ " $line " == *" $package "* ]] ||
            { echo "cmake --preset $preset does not name $package:"; tail -n 20 "$log"; status=1; }
        ! grep -iE 'could not find|unable to find' "$log" ||
            { echo "cmake --preset $preset went on with what is missing"; status=1; }
    done
    return "$status"
}

# A git checkout of the same commit, with one change not committed.
release_without_git() {
    local clone=$FRESH_DEBIAN_ROOT/scatter-checkout status=0
    mkdir "$clone"
    git -C "$repository" archive --format=tar HEAD | tar -x -C "$clone"
    git -C "$clone" init -q
    git -C "$clone" add -A
    git -C "$clone" -c user.name=check -c user.email=check@example.invalid commit -q -m checkout
    touch "$clone/not-committed"
    inside '! command -v git' >/dev/null || { echo "git is installed already"; return 1; }
    fresh_debian_in /scatter-checkout 'scripts/release.sh >/tmp/release.log 2>&1' && status=1
    tail -n 3 "$FRESH_DEBIAN_ROOT/tmp/release.log"
    grep -q 'release: the tree is not clean' "$FRESH_DEBIAN_ROOT/tmp/release.log" || status=1
    inside 'command -v git' || status=1
    rm -rf "$clone"
    return "$status"
}

# apt's progress, told on stderr while it installs, and the last line naming the suites.
# LOG SUITE...
ran_with_progress() {
    local log=$FRESH_DEBIAN_ROOT/tmp/$1 suite status=0
    shift
    grep -E '^  apt: (fetched|set up) ' "$log" | tail -n 2
    grep -qE '^  apt: .* newly installed' "$log" || { echo "no progress from apt in $log"; status=1; }
    tail -n 1 "$log"
    for suite in "$@"; do
        tail -n 1 "$log" | grep -qE "^\./test\.sh ran: .*\b$suite: " || { echo "did not run $suite"; status=1; }
    done
    return "$status"
}

run_linux_tests() {
    inside 'set -o pipefail; ./test.sh linux 2>&1 | tee /tmp/test-linux.log' &&
        ran_with_progress test-linux.log linux fuzzers &&
        inside '! dpkg-query -W -f="\${Package} \${Status}\n" wine emscripten chromium firefox-esr webkit2gtk-driver 2>/dev/null | grep "ok installed"'
}

run_tests() {
    inside 'set -o pipefail; ./test.sh 2>&1 | tee /tmp/test.log' &&
        ran_with_progress test.log linux fuzzers windows web
}

# Where there is a session bus, Qt talks to it at start-up (the desktop portal, accessibility),
# and what it leaves behind at exit is not the same without one: the suite is run both ways.
run_sanitizer_suite() {
    inside 'set -o pipefail; scripts/with-xvfb.sh cmake --workflow --preset asan 2>&1 |
        tee /tmp/asan.log' &&
        inside 'set -o pipefail; dbus-run-session -- scripts/with-xvfb.sh ctest --preset asan 2>&1 |
            tee /tmp/asan-bus.log'
}

start=$SECONDS
fresh_debian_step "debootstrap $release (minbase)" fresh_debian_create "$release"
fresh_debian_copy_repository "$tree"
fresh_debian_step "from the main archive alone" main_archive_alone
fresh_debian_step "what apt says each command installs" measure_installs
fresh_debian_step "./run.sh with no display" run_without_display
fresh_debian_step "install Xvfb and xdotool for the check" install_driver
fresh_debian_step "./run.sh on Xvfb until END" run_and_end
fresh_debian_step "the other builds name the packages they lack" configure_names_what_is_missing
fresh_debian_step "scripts/release.sh installs git" release_without_git
fresh_debian_step "./test.sh linux" run_linux_tests
fresh_debian_step "./test.sh" run_tests
fresh_debian_step "the sanitizer suite, without and with a session bus" run_sanitizer_suite

echo
echo "Fresh Debian $release ($(cat "$FRESH_DEBIAN_ROOT/etc/debian_version")): both commands and the sanitizer suite pass"
fresh_debian_timings
printf '%6d s  in all\n' $((SECONDS - start))
tail -n 1 "$FRESH_DEBIAN_ROOT/tmp/test.log"
grep -H 'tests passed' "$FRESH_DEBIAN_ROOT"/tmp/asan{,-bus}.log | sed 's|^.*/tmp/||' || true
