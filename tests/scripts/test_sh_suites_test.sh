#!/usr/bin/env bash
# What ./test.sh runs, against what it must run: told --list, it says which packages it would
# install and which suites it would run, with their commands, and does nothing else. ./test.sh
# alone runs every build's suites; given builds, theirs only, with only the packages they need.
# Its last line's counts are read right from ctest's output, and ctest names each skipped test
# with its reason at the end of its run (the build's CTestCustom.cmake);
# after a suite fails the others run, and the last line names the failed one first.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/scripts/lib/session.sh"
source "$source_dir/scripts/lib/suite-counts.sh"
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
    "|linux fuzzers windows web|libgtest-dev clang wine emscripten chromium firefox-esr webkit2gtk-driver|"
    "linux|linux fuzzers|qt6-base-dev libgtest-dev clang xvfb|wine emscripten chromium firefox-esr webkit2gtk-driver g++-mingw-w64-x86-64"
    "windows|windows|qt6-base-dev g++-mingw-w64-x86-64 wine googletest xdotool|emscripten chromium firefox-esr webkit2gtk-driver clang libgtest-dev"
    "web|web|qt6-base-dev emscripten chromium firefox-esr webkit2gtk-driver nodejs googletest xdotool|wine clang libgtest-dev g++-mingw-w64-x86-64"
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
# The counts its last line gives and the reason of a skip, from a small ctest project's run: one
# test passes, one is skipped saying why, and one more passes.
scratch=$(mktemp -d)
at_exit "rm -rf $(printf %q "$scratch")"
cat >"$scratch/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(counts NONE)
enable_testing()
add_test(NAME first COMMAND true)
add_test(NAME compare COMMAND sh -c "echo looking; echo 'no build to compare with <here> & \"there\"'; echo; exit 77")
set_tests_properties(compare PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME last COMMAND true)
CMAKE
cmake -G Ninja -S "$scratch" -B "$scratch/build" >/dev/null
# The build's CTestCustom.cmake, as CMakeLists.txt writes it, and the JUnit report the presets ask for.
sed "s|@CMAKE_SOURCE_DIR@|$source_dir|; s|@CMAKE_BINARY_DIR@|$scratch/build|" \
    "$source_dir/cmake/CTestCustom.cmake.in" >"$scratch/build/CTestCustom.cmake"
(cd "$scratch/build" && ctest --output-junit Testing/tests.xml >"$scratch/log" 2>&1) ||
    fail "the small ctest project failed: $(cat "$scratch/log")"
count=$(suite_count web "$scratch/log")
[ "$count" = "2/3 passed, 1 skipped" ] || fail "the count of 2 passed and 1 skipped of 3 reads '$count'"
skips=$(tail -n 2 "$scratch/log")
expected='skipped: compare: no build to compare with <here> & "there"'$'\n''1 test skipped, each named above with its reason'
[ "$skips" = "$expected" ] || fail "ctest's run ends with"$'\n'"$skips"$'\n'"not"$'\n'"$expected"
[ ! -e "$scratch/build/Testing/tests.xml" ] || fail "the JUnit report is left behind"
(cd "$scratch/build" && ctest >"$scratch/log" 2>&1) || true
! grep -q '^skipped: ' "$scratch/log" || fail "a run without the report was told of the last run's skips"
skips=${skips%%$'\n'*}
printf 'fuzzing strtoint for 10s\nstat::number_of_executed_units: 12\nfuzzing canvas for 10s\nstat::number_of_executed_units: 34\n' >"$scratch/fuzz"
count=$(suite_count fuzzers "$scratch/fuzz")
[ "$count" = "strtoint 12, canvas 34 inputs" ] || fail "the fuzzers' inputs read '$count'"
echo "counts: $count; $skips"

# A copy of ./test.sh whose suites are stand-ins that print ctest's summary, the Linux suite's
# failing: the others run all the same, the last line names the failed suite first, and the
# status is not 0. dpkg-query says every package is installed (but xdotool, for --list, which names it as
# missing); apt-get and the build are stand-ins too.
tree=$scratch/tree
mkdir -p "$tree/scripts/lib" "$tree/build/default" "$scratch/bin" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$source_dir/test.sh" "$tree/" && cp "$source_dir"/scripts/lib/*.sh "$tree/scripts/lib/"
: >"$tree/build/default/build.ninja" && : >"$tree/build/default/CMakeCache.txt"
touch -d '1 hour ago' "$tree/CMakePresets.json"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$1" && chmod +x "$1"; }
stand_in "$tree/scripts/with-xvfb.sh" 'case "$*" in
    *web*) echo "100% tests passed, 0 tests failed out of 8" ;;
    *) echo "90% tests passed, 2 tests failed out of 21"; exit 8 ;;
esac'
stand_in "$tree/scripts/with-wine.sh" 'echo "100% tests passed, 0 tests failed out of 5"'
stand_in "$tree/scripts/fuzz.sh" 'echo "fuzzing strtoint for 10s"; echo "stat::number_of_executed_units: 12"'
stand_in "$scratch/bin/dpkg-query" 'for name; do case $name in -*|${MISSING:-}) ;; *) printf "%s\tinstall ok installed\n" "$name" ;; esac; done'
stand_in "$scratch/bin/apt-get" 'echo "apt-get $*" >&2; exit 1'
stand_in "$scratch/bin/ninja" 'exit 0'
stand_in "$scratch/bin/cmake" 'exit 0'
said=$(env PATH="$scratch/bin:$PATH" MISSING=xdotool "$tree/test.sh" --list linux </dev/null 2>&1) || fail "./test.sh --list linux: status $?: $said"
missing=$(sed -n 's/^missing: //p' <<<"$said")
[ "$missing" = xdotool ] || fail "./test.sh --list linux says missing '$missing', not xdotool"
status=0
said=$(env PATH="$scratch/bin:$PATH" XDG_RUNTIME_DIR="$scratch/runtime" "$tree/test.sh" </dev/null 2>&1) || status=$?
expected="./test.sh ran: linux: 19/21 passed, FAILED (status 8); fuzzers: strtoint 12 inputs; windows: 5/5 passed; web: 8/8 passed"
[ "$(tail -n 1 <<<"$said")" = "$expected" ] ||
    fail "after the Linux suite failed, ./test.sh ended with"$'\n'"$(tail -n 3 <<<"$said")"$'\n'"not"$'\n'"$expected"
[ "$status" -ne 0 ] || fail "./test.sh ended with status 0 after a suite failed"
echo "after a failure: $(tail -n 1 <<<"$said"), status $status"

[ "$failures" = 0 ] && echo PASS
