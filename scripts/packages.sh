# Sourced by run.sh and test.sh: installs the Debian packages that are missing.

# What building and running the program needs.
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-wayland
              fonts-arphic-bkai00mp fonts-arphic-ukai fonts-liberation fontconfig)
# What the tests need on top: GoogleTest, an X server and the tools that drive and photograph
# it, and clang with its sanitizer and fuzzer runtimes.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool x11-apps x11-utils imagemagick python3
               clang libclang-rt-14-dev libbenchmark-dev libx11-dev
               desktop-file-utils appstream weston dbus at-spi2-core python3-pyatspi)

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
    "${run_as_root[@]}" apt-get update -qq
    "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset, "default" unless told otherwise. Configuring every time
# costs a second and finds what was installed since (GoogleTest for the tests, say).
build_program() {
    local preset=${1:-default}
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
}
