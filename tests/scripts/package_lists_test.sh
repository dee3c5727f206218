#!/usr/bin/env bash
# What a fresh system's check (scripts/check-fresh-debian.sh, in CI) would find out the slow way:
# a package a build uses but that its list in scripts/lib/packages.sh leaves out. Each preset
# whose tools are here is configured in a scratch folder, and every file of the system that its build
# runs or links must come from a package of that build's list or from one those depend on.
#   package_lists_test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
command -v dpkg-query >/dev/null && command -v apt-cache >/dev/null || { echo "SKIP: needs dpkg and apt"; exit 77; }
source "$top/scripts/lib/session.sh"
source "$top/scripts/lib/packages.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-package-lists.XXXXXX")
at_exit "rm -rf $(printf %q "$scratch")"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# CMake itself, which runs the check.
optional='^cmake$'
# preset | the tools that tell it can be configured here
presets=("default|g++" "web|emcc" "windows|x86_64-w64-mingw32-g++")
checked=()
for row in "${presets[@]}"; do
    preset=${row%%|*} tool=${row#*|}
    command -v "$tool" >/dev/null || { echo "not tried: $preset (no $tool here)"; continue; }
    (cmake -S "$top" -B "$scratch/$preset" --preset "$preset" >"$scratch/$preset.log" 2>&1 &&
        touch "$scratch/$preset.configured") &
    checked+=("$preset")
done
wait
for preset in "${checked[@]}"; do
    [ -e "$scratch/$preset.configured" ] || { fail "$preset: configuring failed: $(tail -n 5 "$scratch/$preset.log")"; continue; }
    # The build's list, with its tests' (as ./test.sh installs them), and all they depend on.
    case $preset in
        default) mapfile -t listed < <(test_packages linux) ;;
        *) mapfile -t listed < <(preset_packages "$preset" tests) ;;
    esac
    # The web tests' list names npm only where none is on the PATH, as on a fresh system, which
    # then installs Debian's; here it may be that one.
    [ "$preset" != web ] || listed+=(npm)
    apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ' | sed 's/:.*//' |
        sort -u >"$scratch/$preset.brought"
    # Every file of the system the build runs or links: the compilers and tools its rules run,
    # the libraries it links. Not the CMake files configuring read, some of which it reads only
    # where they are (GTest's of GMock); nor headers, which are only known once built and come
    # with the libraries' packages.
    mapfile -t found < <(cat "$scratch/$preset/build.ninja" "$scratch/$preset/CMakeFiles/rules.ninja" |
        grep -oE "(^|[ =\"'])/(usr|bin|lib|opt)/[^ ;:\"'\$]*" | sed "s/^[ =\"']//" |
        grep -vE '\.(cmake|in)$' | sort -u |
        while read -r path; do if [ -f "$path" ]; then realpath "$path"; fi; done | sort -u)
    [ "${#found[@]}" -gt 0 ] || { fail "$preset: CMake's cache names nothing it found"; continue; }
    dpkg-query -S "${found[@]}" 2>/dev/null | sed 's/: .*//;s/, /\n/g' | sed 's/:[a-z0-9]*$//' |
        sort -u >"$scratch/$preset.used"
    left_out=$(comm -23 "$scratch/$preset.used" "$scratch/$preset.brought" | { grep -Ev "$optional" || true; } | paste -sd' ')
    if [ -n "$left_out" ]; then
        fail "$preset: the build uses $left_out, which its list leaves out"
    else
        echo "$preset: the $(wc -l <"$scratch/$preset.used") packages its build runs or links come with its list: $(paste -sd' ' "$scratch/$preset.used")"
    fi
done
[ "${#checked[@]}" -gt 0 ] || { echo "SKIP: no build can be configured here"; exit 77; }
[ "$failures" = 0 ] && echo "PASS: each build's packages are in its list"
[ "$failures" = 0 ]
