#!/usr/bin/env bash
# What ./test.sh runs, against what it must run: told --list, it says which packages it would
# install and which suites it would run, with their commands, and does nothing else. ./test.sh
# alone runs every build's suites; given builds, theirs only, with only the packages they need.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Each suite and the command that runs it.
declare -A command_of=(
    [linux]="scripts/with-xvfb.sh ctest --preset default"
    [fuzzers]="scripts/fuzz.sh 10"
    [windows]="scripts/with-wine.sh cmake --workflow --preset windows"
    [web]="scripts/with-xvfb.sh cmake --workflow --preset web"
)
# The builds named | the suites that must run, in order | packages that must come | that must not.
cases=(
    "|linux fuzzers windows web|libgtest-dev clang wine emscripten chromium|"
    "linux|linux fuzzers|qt6-base-dev libgtest-dev clang xvfb|wine emscripten chromium g++-mingw-w64-x86-64"
    "windows|windows|qt6-base-dev g++-mingw-w64-x86-64 wine googletest xdotool|emscripten chromium clang libgtest-dev"
    "web|web|qt6-base-dev emscripten chromium nodejs googletest xdotool|wine clang libgtest-dev g++-mingw-w64-x86-64"
    "web windows|web windows|wine emscripten|clang"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r builds suites wanted unwanted <<<"$entry"
    said=$("$source_dir/test.sh" --list $builds </dev/null 2>&1) || { fail "./test.sh --list${builds:+ $builds}: status $?: $said"; continue; }
    expected=$(for name in $suites; do echo "suite $name: ${command_of[$name]}"; done)
    ran=$(grep '^suite ' <<<"$said" || true)
    [ "$ran" = "$expected" ] ||
        fail "./test.sh${builds:+ $builds} would run"$'\n'"${ran:-nothing}"$'\n'"but must run"$'\n'"$expected"
    packages=" $(sed -n 's/^packages: //p' <<<"$said") "
    for package in $wanted; do
        [[ $packages == *" $package "* ]] || fail "./test.sh${builds:+ $builds} would not install $package"
    done
    for package in $unwanted; do
        [[ $packages != *" $package "* ]] || fail "./test.sh${builds:+ $builds} would install $package, which its tests do not need"
    done
    echo "./test.sh ${builds:-(every build)}: ${suites// /, }"
done
[ "$failures" = 0 ] && echo PASS
