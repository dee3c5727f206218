# Sourced by run.sh, test.sh and the measuring scripts: builds a preset.

# Whether the preset's program is built and nothing it is built from changed since, as ninja
# tells in a dry run: it looks at every source and header the program was built from (those
# of the installed packages among them) and at the build's own files, and says it has no work
# to do. That look, mostly at Qt's headers, is most of what ./run.sh adds to the program's own
# start; so ./run.sh starts it first (start_dry_run), and checks the packages while it runs.
#   start_dry_run PRESET        the dry run, read from the descriptor in $dry_run
#   program_is_current PRESET   its answer (the dry run is started if it was not)
start_dry_run() {
    exec {dry_run}< <(ninja -C "build/$1" -n scatter 2>/dev/null)
}
program_is_current() {
    [ -n "${dry_run:-}" ] || start_dry_run "$1"
    local said=
    read -r -d '' -u "$dry_run" said || true
    exec {dry_run}<&-
    dry_run=
    [ -x "build/$1/app/scatter" ] && [[ $said == *$'\n'"ninja: no work to do." ]]
}

# Configures and builds one preset, "default" unless told otherwise. Configuring finds what
# was installed since (GoogleTest for the tests, say), so it is done again when a package came
# or went since the last time, or the presets changed; otherwise the build itself configures
# again when a CMakeLists.txt (or a CMake file it read, Qt's among them) changed. With
# "program", as ./run.sh asks, only the program is built, and a package someone else installed
# meanwhile is no reason to configure: the program's own packages were just checked. A program
# that ninja finds up to date, with no package installed just now, is left as it is, and
# nothing is said.
#   build_program [PRESET] [program]
build_program() {
    local preset=${1:-default} target=()
    [ "${2:-}" != program ] || target=(scatter)
    if [ ${#target[@]} -gt 0 ] && program_is_current "$preset" && [ -z "${packages_changed:-}" ]; then
        return 0
    fi
    # What the system installs with comes from packages.sh, which ./run.sh reads only when it
    # checks its packages.
    declare -F installs_with_apt >/dev/null || source scripts/lib/packages.sh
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
    cd "build/$preset"
    ninja ${CMAKE_BUILD_PARALLEL_LEVEL:+-j "$CMAKE_BUILD_PARALLEL_LEVEL"} "${target[@]}" || status=$?
    cd "$OLDPWD"
    return "$status"
}
