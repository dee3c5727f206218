# Sourced by run.sh (before anything else) and packages.sh: whether a program built before is
# still the one to start, told by bash alone, since every command started is a millisecond or
# two more before the window shows.
#   program_is_current PRESET STAMP    the program built since STAMP and nothing changed since
#   program_up_to_date PRESET          and the packages were checked since they last changed

# True when the program was built since the last change of the tree's files (anything but the
# build folders and git's own) and of the installed packages, whose headers it was built with.
program_is_current() {
    [ -f "$2" ] && [ -x "build/$1/app/scatter" ] || return 1
    [ ! "${DPKG_ADMINDIR:-/var/lib/dpkg}/status" -nt "$2" ] || return 1
    local entry file current=0
    shopt -s globstar dotglob nullglob
    for entry in *; do
        [ "$entry" != build ] && [ "$entry" != .git ] || continue
        for file in "$entry" "$entry"/**; do
            if [ "$file" -nt "$2" ]; then current=1 && break 2; fi
        done
    done
    shopt -u globstar dotglob nullglob
    return "$current"
}

# True when, besides, the packages were checked against dpkg's status as it is now (the stamp
# that ensure_packages_stamped leaves has the status file's time). The list of packages is in the
# tree: a change of it is a change of the tree. Without apt and dpkg there is no such stamp to go
# by (the check then names what to install by hand).
program_up_to_date() {
    local checked=build/packages-checked status=${DPKG_ADMINDIR:-/var/lib/dpkg}/status
    command -v apt-get >/dev/null && command -v dpkg-query >/dev/null && [ -f "$checked" ] && [ ! "$checked" -nt "$status" ] && [ ! "$status" -nt "$checked" ] &&
        program_is_current "$1" "build/$1/program-built"
}
