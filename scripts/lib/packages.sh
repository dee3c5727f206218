# Sourced by run.sh, test.sh and most scripts: installs the Debian packages that are missing.

# The lists hold for Debian 12 and 13 alike: names without a version (libclang-rt-dev, not
# libclang-rt-14-dev) follow each release's own compiler. One name depends on the release, and
# is chosen here by VERSION_CODENAME: Liberation Sans 2 for the page's fonts and the Linux tests.

# What building and running the program needs.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-wayland
              fonts-arphic-bkai00mp fonts-arphic-ukai fonts-liberation fontconfig)
# What the end-to-end tests of every build need: an X server of their own and the tools that
# drive and photograph it.
DRIVE_PACKAGES=(xvfb xauth xdotool x11-apps x11-utils imagemagick python3)
# What the Linux tests need on top: GoogleTest, clang with its sanitizer and fuzzer runtimes,
# Xlib (and XCB's DAMAGE, for the second start-up clock), a Wayland compositor, AT-SPI, the
# desktop files' validators, man to read the manual page, and for the release check brotli (the
# page's compressed copies) and dpkg-dev (the package's version, from its changelog).
LINUX_TEST_PACKAGES=(libgtest-dev clang libclang-rt-dev libbenchmark-dev libx11-dev
                     libxcb-damage0-dev desktop-file-utils appstream weston dbus at-spi2-core
                     python3-pyatspi man-db python3-brotli dpkg-dev)
TEST_PACKAGES=("${DRIVE_PACKAGES[@]}" "${LINUX_TEST_PACKAGES[@]}")
# The Windows build: the cross compiler (and Python, which makes the icon); its tests: GoogleTest's
# source, Wine to run them, and a window manager to minimise and restore the window.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build python3 g++-mingw-w64-x86-64)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest wine wine64 openbox)
# The browser build: Debian's emscripten with node to run its tests, fontTools (with brotli for
# woff2) to make the page's fonts from the Kai face and Liberation Sans 2, and librsvg's
# rsvg-convert to draw the installed page's icons from the program's own, and terser to minify
# the program's loader. Liberation Sans 2, under the SIL Open Font
# License, is fonts-liberation2 on Debian 12 and fonts-liberation itself from Debian 13 on.
WEB_BUILD_PACKAGES=(cmake ninja-build emscripten nodejs python3-fonttools python3-brotli
                    fonts-arphic-bkai00mp librsvg2-bin node-terser)
# Read in this shell, not a subshell: ./run.sh sources this before the window shows.
debian_codename=
if [ -r /etc/os-release ]; then
    while IFS='=' read -r key value; do
        [ "$key" != VERSION_CODENAME ] || debian_codename=${value//\"/}
    done </etc/os-release
fi
case "$debian_codename" in
    # The page's numbers are Liberation Sans 2's, as the Linux build draws them: its tests
    # (number-glyphs) need that release, which Debian 12's fonts-liberation (1.07) is not.
    bookworm) WEB_BUILD_PACKAGES+=(fonts-liberation2) TEST_PACKAGES+=(fonts-liberation2) ;;
    *) WEB_BUILD_PACKAGES+=(fonts-liberation) ;;
esac
# Its tests on top: GoogleTest's source, the three browsers the page is tried in (Chromium,
# Firefox ESR, and WebKitGTK through its WebDriver, which brings WebKitGTK's MiniBrowser), and
# npm for the packages that drive them. A node from elsewhere (NodeSource's, say) brings its own
# npm and conflicts with Debian's.
WEB_PACKAGES=("${WEB_BUILD_PACKAGES[@]}" googletest chromium firefox-esr webkit2gtk-driver nodejs)
command -v npm >/dev/null 2>&1 || WEB_PACKAGES+=(npm)

# What configuring and building a preset of CMakePresets.json needs; with "tests", what its
# tests need besides (the default build's are optional: ./run.sh builds it without them).
#   preset_packages PRESET [tests]
preset_packages() {
    local tests=${2:-}
    case $1 in
        default) printf '%s\n' cmake ninja-build g++ qt6-base-dev ;;
        asan) printf '%s\n' cmake ninja-build g++ qt6-base-dev ${tests:+"${TEST_PACKAGES[@]}"} ;;
        fuzz) printf '%s\n' cmake ninja-build clang libclang-rt-dev ;;
        windows) printf '%s\n' "${WINDOWS_BUILD_PACKAGES[@]}" \
            ${tests:+"${WINDOWS_PACKAGES[@]}" "${DRIVE_PACKAGES[@]}" "${RUN_PACKAGES[@]}"} ;;
        web) printf '%s\n' "${WEB_BUILD_PACKAGES[@]}" ${tests:+"${WEB_PACKAGES[@]}" "${DRIVE_PACKAGES[@]}"} ;;
        *) return 1 ;;
    esac
}

# What ./test.sh BUILD installs: the Linux program (each build's tests compare their fields with
# it), and what the build and its tests need.
#   test_packages BUILD     (linux, windows, web)
test_packages() {
    case $1 in
        linux) printf '%s\n' "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" ;;
        windows) printf '%s\n' "${RUN_PACKAGES[@]}" "${DRIVE_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}" \
            "${WINDOWS_PACKAGES[@]}" ;;
        web) printf '%s\n' "${RUN_PACKAGES[@]}" "${DRIVE_PACKAGES[@]}" "${WEB_PACKAGES[@]}" ;;
        *) return 1 ;;
    esac
}

# Off Debian, where there is no apt-get or dpkg to ask, what each package stands for, in words a
# user of any distribution can act on, and a command that succeeds when it is in place.
declare -A BY_HAND=(
    [cmake]="CMake 3.25 or later|cmake_is_at_least 3.25"
    [ninja-build]="Ninja|command -v ninja"
    [g++]="a C++20 compiler (GCC 12 or Clang 15 or later)|command -v c++"
    [qt6-base-dev]="Qt 6 Widgets 6.4 or later, with its development files|cmake_package_exists Qt6Widgets"
    [qt6-wayland]="Qt 6's Wayland platform|qt_plugin_exists platforms/libqwayland"
    [fonts-arphic-bkai00mp]="a Traditional Chinese Kai font (AR PL KaitiM Big5 or AR PL UKai)|has_font 'AR PL (KaitiM Big5|UKai)'"
    [fonts-arphic-ukai]="a Traditional Chinese Kai font (AR PL KaitiM Big5 or AR PL UKai)|has_font 'AR PL (KaitiM Big5|UKai)'"
    [fonts-liberation]="Liberation Sans|has_font 'Liberation Sans'"
    [fontconfig]="fontconfig|command -v fc-list"
    [libgtest-dev]="GoogleTest|cmake_package_exists GTest"
    [xvfb]="Xvfb|command -v Xvfb"
    [xauth]="xauth|command -v xauth"
    [xdotool]="xdotool|command -v xdotool"
    [x11-apps]="xwd|command -v xwd"
    [x11-utils]="xprop and xwininfo|command -v xprop && command -v xwininfo"
    [imagemagick]="ImageMagick|command -v convert || command -v magick"
    [librsvg2-bin]="librsvg's rsvg-convert|command -v rsvg-convert"
    [python3]="Python 3|command -v python3"
    [clang]="Clang|command -v clang++"
    [libclang-rt-dev]="Clang's sanitizer and libFuzzer runtimes|clang_has_fuzzer"
    [libbenchmark-dev]="Google Benchmark|cmake_package_exists benchmark"
    [libx11-dev]="Xlib's development files|[ -f /usr/include/X11/Xlib.h ]"
    [libxcb-damage0-dev]="XCB's DAMAGE extension, with its development files|[ -f /usr/include/xcb/damage.h ]"
    [desktop-file-utils]="desktop-file-utils|command -v desktop-file-validate"
    [appstream]="AppStream's appstreamcli|command -v appstreamcli"
    [weston]="Weston|command -v weston"
    [dbus]="D-Bus|command -v dbus-daemon"
    [at-spi2-core]="AT-SPI 2|at_spi_exists"
    [python3-pyatspi]="pyatspi for Python 3|/usr/bin/python3 -c 'import pyatspi'"
    [man-db]="man|command -v man"
    [g++-mingw-w64-x86-64]="the mingw-w64 cross compiler for x86-64|command -v x86_64-w64-mingw32-g++"
    [googletest]="GoogleTest's sources|[ -d /usr/src/googletest ]"
    [wine]="Wine|command -v wine"
    [wine64]="Wine for 64-bit programs|command -v wine64 || command -v wine"
    [openbox]="Openbox (a window manager)|command -v openbox"
    [emscripten]="Emscripten (emcc)|command -v emcc"
    [python3-fonttools]="fontTools for /usr/bin/python3|/usr/bin/python3 -c 'import fontTools'"
    [python3-brotli]="brotli for /usr/bin/python3|/usr/bin/python3 -c 'import brotli'"
    [node-terser]="Debian's terser, for node|[ -f /usr/share/nodejs/terser/package.json ]"
    [chromium]="Chromium|command -v chromium"
    [firefox-esr]="Firefox ESR|command -v firefox-esr || command -v firefox"
    [webkit2gtk-driver]="WebKitGTK's WebDriver (WebKitWebDriver) and MiniBrowser|command -v WebKitWebDriver"
    [nodejs]="Node.js 18 or later|command -v node"
    [npm]="npm|command -v npm"
    [git]="git|command -v git"
    [fonts-liberation2]="Liberation Sans 2 (the one under the SIL Open Font License)|has_font 'Liberation Sans'"
)

cmake_is_at_least() {
    local have
    have=$(cmake --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')
    [ -n "$have" ] && [ "$(printf '%s\n%s\n' "$1" "$have" | sort -V | head -n 1)" = "$1" ]
}
cmake_package_exists() {
    local prefix
    local prefixes=${CMAKE_PREFIX_PATH:-}
    for prefix in ${prefixes//:/ } /usr /usr/local; do
        any_exists "$prefix"/{lib*,lib*/*,share}/cmake/"$1"/"$1"Config.cmake && return 0
    done
    return 1
}
# Whether any of the paths given (patterns, already expanded by the shell) exists.
any_exists() {
    local path
    for path in "$@"; do [ -e "$path" ] && return 0; done
    return 1
}
qt_plugin_exists() { any_exists /usr/lib*/{,*/}{qt6/plugins,qt6,qt/plugins}/"$1"*; }
has_font() { fc-list : family 2>/dev/null | grep -qE "$1"; }
clang_has_fuzzer() {
    local resources
    resources=$(clang++ -print-resource-dir 2>/dev/null) || return 1
    any_exists "$resources"/lib/*/*fuzzer* "$resources"/lib/*/*/*fuzzer*
}
at_spi_exists() { any_exists /usr/lib*/{,*/}at-spi-bus-launcher /usr/libexec/at-spi-bus-launcher; }

# Whether this system installs with apt-get and dpkg, which is the only way these scripts know.
installs_with_apt() { command -v apt-get >/dev/null 2>&1 && command -v dpkg-query >/dev/null 2>&1; }

missing_packages() {
    if installs_with_apt; then
        missing_by_dpkg "$@"
        return
    fi
    local package entry
    for package in "$@"; do
        entry=${BY_HAND[$package]:-}
        if [ -z "$entry" ] || ! (eval "${entry#*|}") >/dev/null 2>&1; then
            printf '%s\n' "$package"
        fi
    done
}

# One dpkg-query for all the names: each call reads the whole status file (over a megabyte)
# again, and nine of them took a sixth of a second. A name dpkg does not know at all is said
# on stderr, with status 1, and is missing like any other. dpkg's status is what is wanted,
# a flag and the state: a package is there when its state is installed or only waits on
# triggers, whatever is wanted of it (a held one is there too); one removed with its
# configuration kept (config-files), unpacked or half done, or needing a reinstall, is not.
missing_by_dpkg() {
    [ $# -gt 0 ] || return 0
    local listed package flag state
    local -A installed=()
    listed=$(dpkg-query -W -f='${Package}\t${Status}\n' "$@" 2>/dev/null) || true
    while IFS=$'\t ' read -r package _ flag state; do
        case $flag/$state in
            ok/installed | ok/triggers-pending | ok/triggers-awaited) installed[$package]=1 ;;
        esac
    done <<<"$listed"
    for package in "$@"; do
        if [ -z "${installed[$package]:-}" ]; then printf '%s\n' "$package"; fi
    done
}

# Off Debian: nothing is installed, but what is missing is named, in one line, and the script stops.
stop_for_packages_by_hand() {
    local package entry list=""
    local -A named=()
    for package in "$@"; do
        entry=${BY_HAND[$package]:-"what the Debian package $package holds|"}
        entry=${entry%%|*}
        [ -n "${named[$entry]:-}" ] && continue
        named[$entry]=1
        list+="${list:+; }$entry"
    done
    echo "This script installs packages only with apt-get, which this system lacks. Install by hand: $list." >&2
    exit 1
}

ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@" | sort -u)
    [ "${#missing[@]}" -eq 0 ] && return 0
    installs_with_apt || stop_for_packages_by_hand "${missing[@]}"
    echo "Installing: ${missing[*]}" >&2
    local run_as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            run_as_root=(sudo)
        else
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
            exit 1
        fi
    fi
    # Through env, as sudo passes on no variables of the caller's; apt's words in English, which
    # the progress below reads.
    local apt_get=("${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C
                   apt-get -o DPkg::Lock::Timeout=600)
    while_apt_is_busy "${apt_get[@]}" update -qq
    while_apt_is_busy "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
    packages_changed=1
}

# As ensure_packages, for a script that checks the same packages at every start (./run.sh): the
# check is skipped while nothing it depends on changed since it last passed. CHECKED holds the
# names checked and carries the modification time dpkg's status file had then; any install or
# removal on the machine rewrites that file, and the next start checks again. The time is read
# before the check (and again after an install), so a change made meanwhile is not taken as
# checked. LISTED is written last, also when the check is skipped: while it is newer than the
# files the names come from, and dpkg's status file has CHECKED's time, the caller can skip
# the check without reading this file (as ./run.sh does; it checks at every start off Debian).
#   ensure_packages_stamped CHECKED LISTED PACKAGE...
ensure_packages_stamped() {
    local stamp=$1 listed=$2 status_file=${DPKG_ADMINDIR:-/var/lib/dpkg}/status checked= checked_at
    shift 2
    if ! installs_with_apt || [ ! -f "$status_file" ]; then
        ensure_packages "$@"
        return
    fi
    if [ -f "$stamp" ] && [ ! "$stamp" -nt "$status_file" ] && [ ! "$status_file" -nt "$stamp" ]; then
        read -r checked <"$stamp" || true
    fi
    if [ "$checked" != "$*" ]; then
        checked_at=$(stat -c %y "$status_file")
        ensure_packages "$@"
        [ -z "${packages_changed:-}" ] || checked_at=$(stat -c %y "$status_file")
        mkdir -p "$(dirname "$stamp")"
        printf '%s\n' "$*" >"$stamp"
        touch -d "$checked_at" "$stamp"
    fi
    : >"$listed"
}

# Reads what apt-get install says and tells, on stderr, how far it is: what it will fetch and
# take on disk, then a line at each fifth of the packages fetched, unpacked and set up.
show_apt_progress() {
    awk '
        function step(stage, done) {
            if (total > 0 && int(done * 5 / total) > int((done - 1) * 5 / total))
                printf "  apt: %s %d of %d packages\n", stage, done, total
            fflush()
        }
        / newly installed/ { total = $1 + $3; print "  apt: " $0; fflush() }
        /^Need to get |^After this operation/ { print "  apt: " $0; fflush() }
        /^Get:[0-9]/ { step("fetched", ++fetched) }
        /^Unpacking / { step("unpacked", ++unpacked) }
        /^Setting up / { step("set up", ++set_up) }'
}

# Runs an apt-get command, waiting while another apt (an upgrade, another build's install)
# holds one of its locks. Told so, apt-get waits for dpkg's lock itself, but it gives up at once
# on those of the package lists and of the download cache: then it is tried again. What apt and
# dpkg say is kept back (but for the progress above, on stderr), and shown on stderr only when
# they fail: stdout is the program's.
while_apt_is_busy() {
    local said status attempt
    said=$(mktemp)
    for attempt in $(seq 120); do
        status=0
        "$@" 2>&1 | tee "$said" | show_apt_progress >&2 || status=${PIPESTATUS[0]}
        if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' "$said"; then
            break
        fi
        echo "Another apt is at work; trying again in 5 s ($attempt)" >&2
        sleep 5
    done
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$said" >&2
        echo "apt-get failed with status $status (its last lines above)" >&2
    fi
    rm -f "$said"
    return "$status"
}
