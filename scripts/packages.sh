# Sourced by run.sh and test.sh: installs the Debian packages that are missing.

# Both lists hold for Debian 12 and 13 alike: names without a version (libclang-rt-dev, not
# libclang-rt-14-dev) follow each release's own compiler, so no name depends on the release.

# What building and running the program needs.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-wayland
              fonts-arphic-bkai00mp fonts-arphic-ukai fonts-liberation fontconfig)
# What the tests need on top: GoogleTest, an X server and the tools that drive and photograph
# it, and clang with its sanitizer and fuzzer runtimes.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool x11-apps x11-utils imagemagick python3
               clang libclang-rt-dev libbenchmark-dev libx11-dev
               desktop-file-utils appstream weston dbus at-spi2-core python3-pyatspi)
# The Windows build and its tests: the cross compiler, GoogleTest's source, Wine to run them,
# and a window manager to minimise and restore the window.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest wine wine64 openbox)

missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || printf '%s\n' "$package"
    done
}

ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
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
    export DEBIAN_FRONTEND=noninteractive
    local apt_get=("${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=600)
    while_apt_is_busy "${apt_get[@]}" update -qq
    while_apt_is_busy "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# Runs an apt-get command, waiting while another apt (an upgrade, another build's install)
# holds one of its locks. Told so, apt-get waits for dpkg's lock itself, but it gives up at once
# on those of the package lists and of the download cache: then it is tried again.
while_apt_is_busy() {
    local errors status attempt
    errors=$(mktemp)
    for attempt in $(seq 120); do
        status=0
        "$@" 2>"$errors" || status=$?
        cat "$errors" >&2
        if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' "$errors"; then
            break
        fi
        echo "Another apt is at work; trying again in 5 s ($attempt)" >&2
        sleep 5
    done
    rm -f "$errors"
    return "$status"
}

# Configures and builds one preset, "default" unless told otherwise. Configuring every time
# costs a second and finds what was installed since (GoogleTest for the tests, say).
build_program() {
    local preset=${1:-default}
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
}
