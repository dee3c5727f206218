#!/usr/bin/env bash
# The checks the scripts make before they go on, each made to fail once: ./run.sh with no
# display, and its check of the packages skipped and made again; each state dpkg gives a package; a package missing as a preset is configured; a package missing for a user without sudo, apt busy, apt failing and the fonts off
# Debian (packages.sh); an Xvfb that does not start, a runtime folder others could open and no X
# display (session.sh); with-wine.sh with no command and with no Wine; make-number-glyphs.sh with
# and without a build folder and with a build that fails; release.sh on a tree not clean,
# not a checkout, or with two versions written. Commands that install or build are stand-ins
# on the front of PATH that note each call; each case has a temporary folder of its own that
# must be left empty.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/lib/session.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-script-checks.XXXXXX")
at_exit "rm -rf $(printf %q "$scratch")"
failures=0
fail() { echo "FAIL: $name: $*" >&2; failures=$((failures + 1)); }

cases=0
begin() { # NAME: a fresh folder of stand-ins, call log and temporary folder
    name=$1
    cases=$((cases + 1))
    here=$scratch/$cases
    bin=$here/bin calls=$here/calls tmp=$here/tmp
    mkdir -p "$bin" "$tmp"
    : >"$calls"
}
stub() { # NAME [BODY]: a command that notes its call, then runs BODY (fails by default)
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "${2:-exit 1}" >"$bin/$1"
    chmod +x "$bin/$1"
}
real() { local name; for name; do ln -s "$(command -v "$name")" "$bin/$name"; done; }
run() { # COMMAND...: with the stand-ins first on PATH, the case's TMPDIR and no stdin
    status=0
    env PATH="$bin:$PATH" TMPDIR="$tmp" "$@" >"$here/out" 2>"$here/err" </dev/null || status=$?
    out=$(cat "$here/out") err=$(cat "$here/err")
}
run_alone() { # COMMAND...: as run, with nothing on PATH but the stand-ins
    status=0
    env PATH="$bin" TMPDIR="$tmp" "$@" >"$here/out" 2>"$here/err" </dev/null || status=$?
    out=$(cat "$here/out") err=$(cat "$here/err")
}
expect() { # STATUS MESSAGE: the exit status, stderr saying MESSAGE, nothing left in TMPDIR
    [ "$status" = "$1" ] || fail "exit status $status, not $1; it said: $err"
    grep -qF -- "$2" <<<"$err" || fail "stderr does not say '$2'; it said: $err"
    [ -z "$(ls -A "$tmp")" ] || fail "left in the temporary folder: $(ls -A "$tmp")"
}
not_called() { # NAME: the stand-in NAME was not run
    ! grep -q "^$1\\b" "$calls" || fail "ran $(grep "^$1\\b" "$calls" | head -n 1)"
}

begin "run.sh with no display"
for command in apt-get dpkg dpkg-query sudo cmake ninja; do stub "$command"; done
run env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SCATTER_PRESET=never-built "$top/run.sh"
expect 1 "scatter is a desktop program and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set."
for command in apt-get dpkg dpkg-query sudo cmake ninja; do not_called "$command"; done
[ ! -e "$top/build/never-built" ] || fail "made build/never-built"
[ -z "$out" ] || fail "wrote on stdout: $out"

# ./run.sh once everything is there, in a copy of it with its libraries, the presets and a build
# folder whose build.ninja (run by the real ninja) copies src/scatter to app/scatter, the
# program it starts. dpkg's status file is one of the case's own (DPKG_ADMINDIR); its stand-in
# dpkg-query says installed for every name not in removed-packages, apt-get puts a package back
# (and rewrites the status file).
# The check of the packages is made in one query, and then only when the status file changes
# (also while the check runs) or the list does (packages.sh or run.sh); until then packages.sh
# is not even read; an install configures again; a changed source is built, and a build that
# fails starts nothing.
begin "run.sh: its package check skipped and made again, its build"
tree=$here/tree
mkdir -p "$tree/scripts/lib" "$tree/src" "$tree/build/default" "$here/dpkg" "$here/runtime"
chmod 700 "$here/runtime"
cp "$top/run.sh" "$tree/" && cp "$top"/scripts/lib/{build,packages,session}.sh "$tree/scripts/lib/"
cp "$top/CMakePresets.json" "$tree/" && touch -d '1 hour ago' "$tree/CMakePresets.json"
sed -i "1a echo read >>'$here/packages-read'" "$tree/scripts/lib/packages.sh"
touch -d '1 hour ago' "$tree/scripts/lib/packages.sh" "$tree/run.sh"
: >"$tree/build/default/CMakeCache.txt" && : >"$here/dpkg/status" && : >"$here/removed-packages"
printf '%s\n' 'rule copy' '  command = cp $in $out' 'build app/scatter: copy ../../src/scatter' \
    'build scatter: phony app/scatter' >"$tree/build/default/build.ninja"
printf '#!/bin/sh\necho "program, version 1"\n' >"$tree/src/scatter" && chmod +x "$tree/src/scatter"
stub id 'echo 0' && stub apt-get 'case " $* " in *" install "*) : >"'"$here"'/removed-packages"
    touch -d "5 minutes" "'"$here"'/dpkg/status" ;; esac' && stub cmake 'exit 0'
stub dpkg-query 'for name; do case $name in -*) ;; *) grep -qx "$name" "'"$here"'/removed-packages" ||
    printf "%s\tinstall ok installed\n" "$name" ;; esac; done
if [ -e "'"$here"'/install-meanwhile" ]; then rm "'"$here"'/install-meanwhile"; touch -d "3 minutes" "'"$here"'/dpkg/status"; fi'
starts() { # WHAT THE PROGRAM SAYS: ./run.sh started the program built from the source
    run env DISPLAY=:1 XDG_RUNTIME_DIR="$here/runtime" DPKG_ADMINDIR="$here/dpkg" "$tree/run.sh"
    [ "$status" = 0 ] && [ "$out" = "$1" ] || fail "status $status, stdout '$out', not '$1'; stderr: $err"
    [ -z "$(ls -A "$tmp")" ] || fail "left in the temporary folder: $(ls -A "$tmp")"
}
queries() { grep -c '^dpkg-query' "$calls" || true; }
reads() { cat "$here/packages-read" 2>/dev/null | wc -l; }
starts "program, version 1"
[ "$(queries)" = 1 ] || fail "the first run made $(queries) dpkg queries, not one"
starts "program, version 1"
[ "$(queries)" = 1 ] || fail "the second run queried dpkg again, with nothing changed"
[ "$(reads)" = 1 ] || fail "packages.sh was read $(reads) times in two runs, not once"
# packages.sh changed, but not the list in it: read again, and the names found checked.
echo "# changed" >>"$tree/scripts/lib/packages.sh"
starts "program, version 1"
[ "$(reads)" = 2 ] && [ "$(queries)" = 1 ] || fail "a changed packages.sh, same list: read $(reads) times, $(queries) queries"
touch -d '1 minute' "$here/dpkg/status"
starts "program, version 1"
[ "$(queries)" = 2 ] || fail "a changed status file was not queried again"
not_called cmake
# An install by someone else while the check runs: the check counts for the status before it.
: >"$here/install-meanwhile" && touch -d '2 minutes' "$here/dpkg/status"
starts "program, version 1"
starts "program, version 1"
[ "$(queries)" = 4 ] || fail "a status file changed during the check was taken as checked"
echo qt6-wayland >"$here/removed-packages" && touch -d '4 minutes' "$here/dpkg/status"
starts "program, version 1"
grep -qF "Installing: qt6-wayland" <<<"$err" || fail "a removed package is not installed; stderr: $err"
grep -q '^apt-get .*install .*qt6-wayland' "$calls" || fail "apt-get did not install qt6-wayland"
grep -q '^cmake --preset default' "$calls" || fail "an install did not configure again"
printf '#!/bin/sh\necho "program, version 2"\n' >"$tree/src/scatter" && touch -d '1 minute' "$tree/src/scatter"
starts "program, version 2"
[ "$(queries)" = 5 ] || fail "the run after the install queried dpkg again"
sed -i 's/^RUN_PACKAGES=(/RUN_PACKAGES=(xauth /' "$tree/scripts/lib/packages.sh"
starts "program, version 2"
[ "$(queries)" = 6 ] || fail "a package added to the list was not checked"
sed -i 's/for package in "${RUN_PACKAGES\[@\]}"; do/for package in "${RUN_PACKAGES[@]}" x11-utils; do/' "$tree/run.sh"
starts "program, version 2"
[ "$(queries)" = 7 ] || fail "a package added to run.sh's list was not checked"
# A status file older than the check (put back from a copy, say) is another machine's state.
touch -d '2 hours ago' "$here/dpkg/status"
starts "program, version 2"
[ "$(queries)" = 8 ] || fail "a status file older than the check was taken as checked"
# A build that fails stops ./run.sh before it starts the program built the last time.
rm "$tree/src/scatter"
run env DISPLAY=:1 XDG_RUNTIME_DIR="$here/runtime" DPKG_ADMINDIR="$here/dpkg" "$tree/run.sh"
[ "$status" != 0 ] && [ -z "$out" ] || fail "a failed build gave status $status and started the program: '$out'"
# Off Debian the packages are checked at every start, whatever the stamps say; without apt-get
# (dpkg alone installs nothing here), a system is off Debian.
rm "$bin/apt-get" && real bash env sort
run_alone env DISPLAY=:1 XDG_RUNTIME_DIR="$here/runtime" DPKG_ADMINDIR="$here/dpkg" "$tree/run.sh"
expect 1 "This script installs packages only with apt-get, which this system lacks. Install by hand: "
rm -rf "$tree"

# A fresh checkout, with no build folder yet: the check's stamps are made in it (the stand-in
# cmake writes the build files as CMake would), and the program built and started.
begin "run.sh: a fresh checkout"
tree=$here/tree
mkdir -p "$tree/scripts/lib" "$tree/src" "$here/dpkg" "$here/runtime" && chmod 700 "$here/runtime"
cp "$top/run.sh" "$top/CMakePresets.json" "$tree/" && cp "$top"/scripts/lib/{build,packages,session}.sh "$tree/scripts/lib/"
: >"$here/dpkg/status"
printf '#!/bin/sh\necho "program, version 1"\n' >"$tree/src/scatter" && chmod +x "$tree/src/scatter"
stub id 'echo 0'
stub dpkg-query 'for name; do case $name in -*) ;; *) printf "%s\tinstall ok installed\n" "$name" ;; esac; done'
stub cmake 'mkdir -p build/default && : >build/default/CMakeCache.txt && printf "%s\n" "rule copy" \
    "  command = cp \$in \$out" "build app/scatter: copy ../../src/scatter" "build scatter: phony app/scatter" >build/default/build.ninja'
starts "program, version 1"
[ -f "$tree/build/packages-checked" ] && [ -f "$tree/build/packages-listed" ] ||
    fail "no stamps of the check in the new build folder: $(ls "$tree/build")"
rm -rf "$tree"

# Whether the program is up to date is ninja's to tell, by a dry run: a program built, with
# nothing it is built from changed since, is started as it is and nothing is said (ninja says
# "no work to do" when it is asked to build); a changed source is built, as is a program whose
# build files changed.
begin "run.sh: a program built and nothing changed since"
tree=$here/tree
mkdir -p "$tree/scripts/lib" "$tree/src" "$tree/build/default" "$here/dpkg" "$here/runtime"
chmod 700 "$here/runtime"
cp "$top/run.sh" "$tree/" && cp "$top"/scripts/lib/{build,packages,session}.sh "$tree/scripts/lib/"
cp "$top/CMakePresets.json" "$tree/"
: >"$tree/build/default/CMakeCache.txt" && : >"$here/dpkg/status"
printf '%s\n' 'rule copy' '  command = cp $in $out' 'build app/scatter: copy ../../src/scatter' \
    'build scatter: phony app/scatter' >"$tree/build/default/build.ninja"
printf '#!/bin/sh\necho "program, version 1"\n' >"$tree/src/scatter" && chmod +x "$tree/src/scatter"
stub id 'echo 0' && stub cmake 'exit 0'
stub dpkg-query 'for name; do case $name in -*) ;; *) printf "%s\tinstall ok installed\n" "$name" ;; esac; done'
find "$tree" "$here/dpkg" -exec touch -d '1 hour ago' {} +
starts "program, version 1"
starts "program, version 1"
[ -z "$err" ] || fail "with nothing changed, it said: $err"
printf '#!/bin/sh\necho "program, version 2"\n' >"$tree/src/scatter"
starts "program, version 2"
# A rule of the build changed, and its program with it, the sources older than the program.
printf '#!/bin/sh\necho "program, version 3"\n' >"$tree/src/scatter3" && chmod +x "$tree/src/scatter3"
touch -d '1 hour ago' "$tree/src/scatter3"
sed -i 's|copy ../../src/scatter$|copy ../../src/scatter3|' "$tree/build/default/build.ninja"
starts "program, version 3"
not_called cmake
# A runtime folder named but not there, or one it cannot write, gives way to the user's own.
printf '#!/bin/sh\n[ -w "$XDG_RUNTIME_DIR" ] && echo "runtime folder $XDG_RUNTIME_DIR"\n' >"$tree/src/scatter3"
# The program built from it older than it, though both may be written within one tick of the clock.
touch -d '1 hour ago' "$tree/build/default/app/scatter"
for given in "$here/no-such-folder" ""; do
    run env DISPLAY=:1 XDG_RUNTIME_DIR="$given" DPKG_ADMINDIR="$here/dpkg" "$tree/run.sh"
    [ "$out" = "runtime folder $tmp/scatter-runtime-$EUID" ] ||
        fail "with XDG_RUNTIME_DIR='$given', the program had: '$out'; stderr: $err"
    rm -rf "$tmp/scatter-runtime-$EUID"
done
rm -rf "$tree"

begin "a package missing, for a user without sudo"
stub id 'echo 1000' && stub dpkg-query && stub apt-get && real grep sort
run_alone "$BASH" -c 'set -euo pipefail; source "$1/scripts/lib/packages.sh"; ensure_packages cmake' _ "$top"
expect 1 "Install them as root (apt-get install cmake), or install sudo, then run this again."
not_called apt-get

# Each state dpkg can give a package (what is wanted of it, a flag, the state itself), and a
# name dpkg does not know, answered by a stand-in dpkg-query from a table as dpkg-query -W
# answers: a package counts as there only while its files are there and configured.
begin "packages.sh: each state dpkg gives"
# name | dpkg's status | missing (1) or there (0)
states=(
    "p-installed|install ok installed|0" "p-held|hold ok installed|0"
    "p-deinstall|deinstall ok installed|0" "p-purge|purge ok installed|0"
    "p-unknown-want|unknown ok installed|0"
    "p-triggers-pending|install ok triggers-pending|0" "p-triggers-awaited|install ok triggers-awaited|0"
    "p-config-files|deinstall ok config-files|1" "p-purged|purge ok not-installed|1"
    "p-not-installed|unknown ok not-installed|1" "p-half-installed|install reinstreq half-installed|1"
    "p-unpacked|install ok unpacked|1" "p-half-configured|install ok half-configured|1"
    "p-reinstreq|install reinstreq installed|1" "p-never-heard-of|-|1"
)
names=() expected_missing=()
for row in "${states[@]}"; do
    IFS='|' read -r package state missing <<<"$row"
    names+=("$package")
    [ "$state" = - ] || printf '%s\t%s\n' "$package" "$state" >>"$here/status-table"
    [ "$missing" = 0 ] || expected_missing+=("$package")
done
stub apt-get && stub dpkg-query 'status=0; for name; do case $name in -*) continue ;; esac
    grep "^$name	" "'"$here"'/status-table" || { echo "dpkg-query: no packages found matching $name" >&2; status=1; }
done; exit $status'
run bash -c 'set -euo pipefail; source "$1/scripts/lib/packages.sh"; shift; missing_packages "$@"' _ "$top" "${names[@]}"
[ "$status" = 0 ] || fail "missing_packages gave status $status: $err"
[ "$out" = "$(printf '%s\n' "${expected_missing[@]}")" ] ||
    fail "taken as missing: $(echo $out); not: ${expected_missing[*]}"
[ "$(grep -c '^dpkg-query' "$calls")" = 1 ] || fail "dpkg was asked $(grep -c '^dpkg-query' "$calls") times, not once"

# The check a preset makes as it is configured: with one package missing, configuring stops
# before CMake goes on, with the one line that names it; with none, the check says nothing.
begin "configuring with a package missing"
stub apt-get && stub dpkg-query 'for name; do case $name in -*) ;; *) grep -qx "$name" "'"$here"'/removed" ||
    printf "%s\tinstall ok installed\n" "$name" ;; esac; done'
echo qt6-base-dev >"$here/removed"
run cmake -S "$top" -B "$here/build" -G Ninja -DSCATTER_PRESET=default
expect 1 "The default build needs packages that are missing: apt-get install qt6-base-dev (as root), or run ./run.sh, which installs them."
[ ! -e "$here/build/build.ninja" ] || fail "configuring went on to write build.ninja"
rm -rf "$here/build"
# preset | missing | what the check says
for row in "windows|wine|apt-get install wine (as root), or run ./test.sh windows" \
    "web|emscripten|The web build needs packages that are missing: apt-get install emscripten" \
    "default||"; do
    IFS='|' read -r preset missing said <<<"$row"
    echo "$missing" >"$here/removed"
    run "$top/scripts/missing-packages.sh" "$preset" tests
    [ "$status" = 0 ] || fail "missing-packages.sh $preset gave status $status: $err"
    if [ -z "$said" ]; then
        [ -z "$out" ] || fail "missing-packages.sh $preset with nothing missing said: $out"
    else
        grep -qF -- "$said" <<<"$out" || fail "missing-packages.sh $preset with $missing missing said '$out', not '$said'"
    fi
done

begin "apt-get while another apt holds its lock"
stub apt-get '[ -e "$0.once" ] && exit 0; : >"$0.once"
echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)"; exit 100'
run bash -c 'set -euo pipefail; source "$1/scripts/lib/packages.sh"; while_apt_is_busy apt-get update' _ "$top"
expect 0 "Another apt is at work; trying again in 5 s (1)"
[ "$(grep -c '^apt-get' "$calls")" = 2 ] || fail "apt-get ran $(grep -c '^apt-get' "$calls") times, not twice"

begin "apt-get failing"
stub apt-get 'echo "E: Unable to locate package no-such-package"; exit 100'
run bash -c 'set -euo pipefail; source "$1/scripts/lib/packages.sh"; while_apt_is_busy apt-get install no-such-package' _ "$top"
expect 100 "apt-get failed with status 100 (its last lines above)"
grep -qF "E: Unable to locate package no-such-package" <<<"$err" || fail "apt-get's own line is not shown: $err"

begin "off Debian, with no fonts at all"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fonts</cachedir></fontconfig>\n' "$here" >"$here/fonts.conf"
run env FONTCONFIG_FILE="$here/fonts.conf" bash -c 'set -euo pipefail; source "$1/scripts/lib/packages.sh"
    installs_with_apt() { false; }
    missing_packages fonts-arphic-bkai00mp fonts-liberation cmake' _ "$top"
[ "$status" = 0 ] && [ "$out" = $'fonts-arphic-bkai00mp\nfonts-liberation' ] \
    || fail "status $status, missing: '$(tr '\n' ' ' <<<"$out")' rather than the two fonts"

begin "an Xvfb that does not start"
stub Xvfb 'echo "(EE) Fatal server error: no screens found" >&2; exit 1'
run bash -c 'set -euo pipefail; source "$1/scripts/lib/session.sh"; start_xvfb; echo "started on $DISPLAY"' _ "$top"
expect 1 "Xvfb did not start:"
grep -qF "no screens found" <<<"$err" || fail "Xvfb's own line is not shown: $err"
[ -z "$out" ] || fail "went on: $out"

# The runtime folder kept for the next run: only a folder of this user's, closed to everyone
# else, is taken; otherwise a private one is made (and removed at exit).
# how the kept folder stands => whether it is taken
for row in "mode 700 => taken" "mode 755 => refused"; do
    begin "a kept runtime folder of ${row% => *}"
    kept=$tmp/scatter-runtime-$(id -u)
    mkdir -m "${row:5:3}" "$kept"
    run env -u XDG_RUNTIME_DIR bash -c 'set -euo pipefail; source "$1/scripts/lib/session.sh"; ensure_runtime_dir; echo "$XDG_RUNTIME_DIR"' _ "$top"
    if [ "${row##* => }" = taken ]; then
        [ "$out" = "$kept" ] || fail "took $out, not $kept"
    else
        [ "$out" != "$kept" ] && [ -n "$out" ] || fail "took $kept"
        [ "$(ls -A "$tmp")" = "${kept##*/}" ] || fail "left in the temporary folder: $(ls -A "$tmp")"
    fi
done

# A test with no X display: a skip (77) said on stdout, or the failure a package's test asks for.
for given in "" 1; do
    begin "no X display, require_display ${given:-with no status}"
    run env -u DISPLAY bash -c 'set -euo pipefail; source "$1/scripts/lib/session.sh"; require_display $2; echo went on' _ "$top" "$given"
    said=$out && [ -n "$given" ] && said=$err
    [ "$status" = "${given:-77}" ] && grep -qF "no X display: run it under scripts/with-xvfb.sh" <<<"$said" \
        || fail "status $status, stdout '$out', stderr '$err'"
done

begin "with-wine.sh with no command"
run "$top/scripts/with-wine.sh"
expect 2 "usage: "

begin "with-wine.sh with no Wine"
stub dpkg && real dirname grep
run_alone "$BASH" "$top/scripts/with-wine.sh" true
expect 1 "Wine's loader is missing (Debian's wine and wine64)"

# make-number-glyphs.sh in a copy of the tree with a stand-in cmake, whose build puts a stand-in
# number_glyphs in place that notes how it was run: with no build folder it configures one, it
# builds the tool, runs it on Qt's offscreen platform with a runtime folder of its own (removed
# afterwards, as the case's temporary folder must be left empty) and says so; a build that fails
# stops it before the tool runs.
# build folder | cmake's build | exit status
glyph_cases=("none|ok|0" "there|ok|0" "there|fails|1")
for row in "${glyph_cases[@]}"; do
    IFS='|' read -r folder build wanted <<<"$row"
    begin "make-number-glyphs.sh, build folder $folder, its build $build"
    tree=$here/tree
    mkdir -p "$tree/scripts/lib" "$tree/platform/backends/web"
    cp "$top/scripts/make-number-glyphs.sh" "$tree/scripts/"
    cp "$top/scripts/lib/session.sh" "$tree/scripts/lib/"
    [ "$folder" = none ] || mkdir -p "$tree/build/default"
    cat >"$here/tool" <<TOOL
#!/bin/sh
owned=none; [ -n "\$XDG_RUNTIME_DIR" ] && [ -w "\$XDG_RUNTIME_DIR" ] && owned=own
echo "number_glyphs \$QT_QPA_PLATFORM \$* runtime \$owned" >>"$calls"
echo made >"\$1"
TOOL
    built="mkdir -p build/default/tests && cp '$here/tool' build/default/tests/number_glyphs && chmod +x build/default/tests/number_glyphs"
    [ "$build" = ok ] || built="exit 1"
    stub cmake "case \"\$1\" in --build) $built ;; *) mkdir -p build/default ;; esac"
    run env -C "$here" -u XDG_RUNTIME_DIR "$BASH" tree/scripts/make-number-glyphs.sh
    expect "$wanted" ""
    grep -qx "cmake --build --preset default --target number_glyphs" "$calls" || fail "built no tool: $(cat "$calls")"
    if [ "$wanted" = 0 ]; then
        grep -qx "number_glyphs offscreen platform/backends/web/number_glyphs.cpp runtime own" "$calls" ||
            fail "the tool was not run on the offscreen platform with a runtime folder: $(cat "$calls")"
        [ "$(cat "$tree/platform/backends/web/number_glyphs.cpp" 2>/dev/null)" = made ] || fail "wrote no number_glyphs.cpp"
        [ "$out" = "platform/backends/web/number_glyphs.cpp made from the Linux build's numbers" ] || fail "said '$out'"
    else
        not_called number_glyphs
    fi
    if [ "$folder" = none ]; then
        grep -qx "cmake --preset default" "$calls" || fail "configured no build folder: $(cat "$calls")"
    else
        ! grep -qx "cmake --preset default" "$calls" || fail "configured the build folder there again"
    fi
    rm -rf "$tree" "$here/tool"
done

# release.sh, in a clone of the last commit with this tree's release.sh: each fault is made,
# committed where it must be, and taken away again.
if git -C "$top" rev-parse --verify -q HEAD >/dev/null; then
    clone=$scratch/clone
    git clone --quiet --no-checkout "$top" "$clone"
    git -C "$clone" checkout --quiet --detach "$(git -C "$top" rev-parse HEAD)"
    cp "$top/scripts/release.sh" "$clone/scripts/release.sh"
    commit() { git -C "$clone" -c user.name=test -c user.email=test@example.org commit --quiet -am "$1"; }
    [ -z "$(git -C "$clone" status --porcelain)" ] || commit "release.sh as in the working tree"
    version=$(. "$top/app/identity.env" && echo "$VERSION")
    # the fault => what release.sh must say
    releases=(
        "touch notes.txt => release: the tree is not clean (git status)"
        "sed -i 's/^VERSION=.*/VERSION=/' app/identity.env; commit identity => release: app/identity.env gives no version"
        "sed -i '1s/($version)/(9.9.9)/' debian/changelog; commit changelog => release: debian/changelog says 9.9.9 but app/identity.env $version"
        "sed -i 's/\"scatter $version\"/\"scatter 9.9.9\"/' app/scatter.1; commit manual => release: app/scatter.1 says 9.9.9 but app/identity.env $version"
        "sed -i 's/scatter_${version}_amd64/scatter_0.9.0_amd64/' README.md; commit README => release: README.md says 0.9.0 but app/identity.env $version"
        "rm -rf .git => release: not a git checkout"
    )
    for row in "${releases[@]}"; do
        fault=${row% => *}
        begin "release.sh: ${fault%%;*}"
        rm -rf "$here/tree"
        cp -a "$clone" "$here/tree"
        (cd "$here/tree" && clone=$here/tree && eval "$fault")
        # git is there, as release.sh needs it for its checks; past them it stops at installing.
        stub apt-get && stub dpkg-query 'case " $* " in *" git "*) printf "git\\tinstall ok installed\\n"; exit 0 ;; esac; exit 1'
        run env GIT_CEILING_DIRECTORIES="$here" "$here/tree/scripts/release.sh"
        expect 1 "${row##* => }"
        not_called apt-get
        [ ! -e "$here/tree/dist" ] || fail "made dist/"
        rm -rf "$here/tree"
    done
else
    echo "release.sh: not checked, $top is not a git checkout"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS: $cases checks refused (or took) what they should"
