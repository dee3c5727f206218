#!/usr/bin/env bash
# Installs what is missing, builds, and starts scatter.
set -euo pipefail
# The folder of this script, without starting dirname: every millisecond here delays the window.
case $0 in */*) cd "${0%/*}" ;; esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scatter is a desktop program and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run it from a desktop session (or under Xvfb: xvfb-run ./run.sh, from the xvfb package)." >&2
    exit 1
fi
# SCATTER_PRESET picks another build of the same sources: asan for the sanitizer build.
preset=${SCATTER_PRESET:-default}
# The packages are checked while ninja looks whether the program is up to date, and the program
# is built when ninja finds anything to do: see build.sh. They are checked again only when one
# came or went on the machine (dpkg's status file no longer has build/packages-checked's time)
# or their list changed (packages.sh or this script is newer than build/packages-listed), as
# told here without packages.sh, which takes bash a millisecond to read: see
# ensure_packages_stamped there. Off Debian, with no apt-get and no dpkg, at every start.
source scripts/lib/build.sh
start_dry_run "$preset"
status_file=${DPKG_ADMINDIR:-/var/lib/dpkg}/status
if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null ||
    [ build/packages-checked -nt "$status_file" ] || [ "$status_file" -nt build/packages-checked ] ||
    [ ! build/packages-listed -nt scripts/lib/packages.sh ] || [ ! build/packages-listed -nt run.sh ]; then
    source scripts/lib/packages.sh
    packages=()
    for package in "${RUN_PACKAGES[@]}"; do
        # Off Debian, where nothing is installed for it, Qt's Wayland platform is asked for only
        # in a Wayland session: on X11 the program does without it. Debian's package is small,
        # and installed either way, so that a session of either kind later finds it there.
        if [ "$package" = qt6-wayland ] && [ -z "${WAYLAND_DISPLAY:-}" ] && ! installs_with_apt; then continue; fi
        packages+=("$package")
    done
    ensure_packages_stamped build/packages-checked build/packages-listed "${packages[@]}"
fi
# The first build takes a while: its progress goes to stderr, so stdout stays the program's.
[ -x "build/$preset/app/scatter" ] || echo "Building scatter (the first time takes under a minute)..." >&2
build_program "$preset" program >&2
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "$XDG_RUNTIME_DIR" ]; then
    source scripts/lib/session.sh
    ensure_runtime_dir
fi
exec "build/$preset/app/scatter"
