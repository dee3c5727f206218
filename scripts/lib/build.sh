# Sourced by run.sh, test.sh and the measuring scripts, after packages.sh: builds a preset.
source "${BASH_SOURCE[0]%/*}/up-to-date.sh"

# Configures and builds one preset, "default" unless told otherwise. Configuring finds what
# was installed since (GoogleTest for the tests, say), so it is done again when a package came
# or went since the last time, or the presets changed; otherwise the build itself configures
# again when a CMakeLists.txt (or a CMake file it read, Qt's among them) changed. With
# "program", as ./run.sh asks, only the program is built, and a package someone else installed
# meanwhile is no reason to configure: the program's own packages were just checked.
# A program built the last time, with no file of the tree and no package changed since, is
# not looked at again: ninja's own look, most of it at Qt's headers, takes 15 ms, a quarter of
# the program's own start.
#   build_program [PRESET] [program]
build_program() {
    local preset=${1:-default} target=()
    [ "${2:-}" != program ] || target=(scatter)
    local built="build/$preset/program-built"
    [ ${#target[@]} -eq 0 ] || ! program_is_current "$preset" "$built" || return 0
    local cache="build/$preset/CMakeCache.txt"
    if [ ! -f "build/$preset/build.ninja" ] || [ ! -f "$cache" ] || [ -n "${packages_changed:-}" ] ||
        [ CMakePresets.json -nt "$cache" ] || ! installs_with_apt ||
        { [ ${#target[@]} -eq 0 ] && [ "${DPKG_ADMINDIR:-/var/lib/dpkg}/status" -nt "$cache" ]; }; then
        cmake --preset "$preset" >/dev/null
        touch "$cache"
    fi
    # Ninja itself, in the build folder, is what cmake --build --preset runs (the build presets
    # add nothing to their configure presets), without the 25 ms CMake takes to read the presets
    # and start it; it takes the same CMAKE_BUILD_PARALLEL_LEVEL. No subshell: a fork is a
    # millisecond more before ./run.sh shows the window.
    local status=0
    # Stamped before the build, so that a file changed while it runs is built the next time.
    [ ${#target[@]} -eq 0 ] || : >"$built.new"
    cd "build/$preset"
    ninja ${CMAKE_BUILD_PARALLEL_LEVEL:+-j "$CMAKE_BUILD_PARALLEL_LEVEL"} "${target[@]}" || status=$?
    cd "$OLDPWD"
    if [ ${#target[@]} -gt 0 ]; then
        if [ "$status" -eq 0 ]; then mv -f "$built.new" "$built"; else rm -f "$built.new" "$built"; fi
    fi
    return "$status"
}
