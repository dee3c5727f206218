#!/usr/bin/env bash
# The release's checks, which scripts/check-release.sh runs in CI on a release it makes (minutes
# of building), run here in seconds on a made-up release: a small tree of the checkout's README,
# licence, identity and debian/control in a git repository of its own, and a dist/ of the five
# files the README names, made of stand-in contents that hold what the checks look for. The
# contents check must take it, and must refuse each fault release_contents_test.sh plants in
# it; the comparison of two runs must take two copies and refuse two that differ by a byte or
# by a file; and scripts/build-deb.sh's checks of a package must take it and refuse one that
# depends on no Kai face or lacks a file. Then build-deb.sh and check-release.sh are run whole,
# with stand-ins for what builds, so that each is seen to make its checks.
#   release_check_test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-deb x86_64-w64-mingw32-gcc x86_64-w64-mingw32-objcopy python3 git; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done
source "$top/scripts/lib/session.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-release-check.XXXXXX")
at_exit "rm -rf $(printf %q "$scratch")"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

tree=$scratch/tree dist=$scratch/dist
mkdir -p "$tree/app" "$tree/debian" "$dist"
cp "$top/README.md" "$top/LICENSE" "$tree/"
cp "$top/app/identity.env" "$tree/app/"
cp "$top/debian/control" "$tree/debian/"
git -C "$tree" init -q
git -C "$tree" add -A
git -C "$tree" -c user.name=test -c user.email=test@localhost commit -qm tree
version=$(. "$tree/app/identity.env" && echo "$VERSION")
id=$(. "$tree/app/identity.env" && echo "$DESKTOP_ID")
name=scatter-$version

# The package: the files it holds, and the fields and dependencies its check reads (the fonts
# as debian/control writes them, Qt as the build's shlibs would).
deb=$scratch/deb
mkdir -p "$deb/DEBIAN"
for file in usr/bin/scatter "usr/share/applications/$id.desktop" usr/share/doc/scatter/changelog.gz \
    usr/share/doc/scatter/copyright usr/share/man/man1/scatter.1.gz "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/"$id".png; do
    mkdir -p "$deb/${file%/*}" && echo "$file" >"$deb/$file"
done
fonts=$(sed -n '/^Depends:/,/^[^ ]/{s/^Depends://;/^[^ ]/d;p}' "$tree/debian/control" | tr ',' '\n' |
    sed 's/^[[:space:]]*//;s/[[:space:]]*$//' | grep -v '^\${' | grep . | paste -sd, | sed 's/,/, /g')
printf '%s\n' "Package: scatter" "Version: $version" "Architecture: amd64" "Maintainer: test <test@localhost>" \
    "Depends: libqt6widgets6 (>= 6.2.0), $fonts" "Recommends: qt6-wayland" "Description: stand-in" \
    " The package's check reads its fields and files." >"$deb/DEBIAN/control"
dpkg-deb -b --root-owner-group "$deb" "$dist/scatter_${version}_amd64.deb" >/dev/null

# scripts/build-deb.sh's own checks of the package it made: the made-up one is taken; one
# that depends on no Kai face, or lacks its manual page, is refused.
cp -r "$deb" "$scratch/deb-no-kai" && sed -i 's/fonts-arphic-bkai00mp | fonts-arphic-ukai, //' "$scratch/deb-no-kai/DEBIAN/control"
cp -r "$deb" "$scratch/deb-no-manual" && rm "$scratch/deb-no-manual/usr/share/man/man1/scatter.1.gz"
# the package | status | what the check says
for row in "deb|0|the captions' glyphs come with fonts-arphic-bkai00mp | fonts-arphic-ukai" \
    "deb-no-kai|1|the captions would show as boxes" "deb-no-manual|1|the package lacks /usr/share/man/man1/scatter.1.gz"; do
    IFS='|' read -r made expected message <<<"$row"
    [ "$made" = deb ] || dpkg-deb -b --root-owner-group "$scratch/$made" "$scratch/$made.deb" >/dev/null
    package=$scratch/$made.deb
    [ "$made" != deb ] || package=$dist/scatter_${version}_amd64.deb
    status=0
    said=$("$top/scripts/build-deb.sh" --check "$package" 2>&1) || status=$?
    [ "$status" = "$expected" ] && grep -qF -- "$message" <<<"$said" ||
        fail "build-deb.sh --check on the package '$made': status $status, said '$said', not '$message'"
done

# And build-deb.sh whole, in a copy of what it reads, with stand-ins for what installs, builds
# and lints (dpkg-buildpackage puts the package given in MADE there): it must end with the
# package's checks, taking the made-up package and refusing the one with no Kai face.
debtree=$scratch/debtree bin=$scratch/bin
mkdir -p "$debtree/scripts/lib" "$debtree/app" "$debtree/debian" "$bin"
cp "$top/scripts/build-deb.sh" "$debtree/scripts/" && cp "$top"/scripts/lib/*.sh "$debtree/scripts/lib/"
cp "$top/app/identity.env" "$debtree/app/" && cp "$top"/debian/{control,changelog} "$debtree/debian/"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
# Every package is there, and dpkg -L (which runs dpkg-query) lists the files of the real ones.
stand_in dpkg-query '[ "$1" = -W ] || exec '"$(command -v dpkg-query)"' "$@"
for name; do case $name in -*) ;; *) printf "%s\tinstall ok installed\n" "$name" ;; esac; done'
stand_in apt-get 'exit 1'
stand_in dpkg-buildpackage 'cp "$MADE" "../scatter_'"$version"'_amd64.deb" && : >"../scatter_'"$version"'_amd64.changes"'
stand_in lintian 'exit 0'
stand_in lintian-explain-tags 'exit 1'
for row in "deb|0|the captions' glyphs come with" "deb-no-kai|1|the captions would show as boxes"; do
    IFS='|' read -r made expected message <<<"$row"
    package=$scratch/$made.deb
    [ "$made" != deb ] || package=$dist/scatter_${version}_amd64.deb
    status=0
    said=$(env PATH="$bin:$PATH" MADE="$package" "$debtree/scripts/build-deb.sh" 2>&1) || status=$?
    [ "$status" = "$expected" ] && grep -qF -- "$message" <<<"$said" ||
        fail "build-deb.sh making the package '$made': status $status, said '$said', not '$message'"
done

# scatter.exe: a 64-bit Windows program, stripped.
printf 'int main(void) { return 0; }\n' >"$scratch/main.c"
x86_64-w64-mingw32-gcc -s -o "$scratch/scatter.exe" "$scratch/main.c"
# The site: a page that loads what the zip holds, a manifest naming its icons, a worker
# keeping files the zip holds.
site=$scratch/site
mkdir -p "$site/fonts"
for file in fonts/LICENSE-kai.txt fonts/LICENSE-sans.txt fonts/kai.woff2 fonts/sans.woff2 icon-192.png \
    icon-512.png icon.png scatter.js scatter.wasm start.js; do echo "$file" >"$site/$file"; done
echo '<link rel="stylesheet" href="page.css"><script src="start.js"></script>' >"$site/index.html"
echo 'body { margin: 0; }' >"$site/page.css"
echo '{"icons": [{"src": "icon-192.png"}, {"src": "icon-512.png"}]}' >"$site/manifest.webmanifest"
echo "const files = ['index.html', 'page.css', 'scatter.js'];" >"$site/sw.js"
# Beside each file a server may send compressed, its brotli and gzip copies.
/usr/bin/python3 - "$site" <<'PYTHON'
import brotli, gzip, sys
for name in ("fonts/LICENSE-kai.txt", "fonts/LICENSE-sans.txt", "icon-192.png", "icon-512.png", "index.html",
             "manifest.webmanifest", "page.css", "scatter.js", "scatter.wasm", "start.js", "sw.js"):
    data = open(f"{sys.argv[1]}/{name}", "rb").read()
    open(f"{sys.argv[1]}/{name}.br", "wb").write(brotli.compress(data))
    open(f"{sys.argv[1]}/{name}.gz", "wb").write(gzip.compress(data, mtime=0))
PYTHON
python3 - "$dist" "$name" "$tree" "$scratch/scatter.exe" "$site" <<'PYTHON'
import os, sys, zipfile
dist, name, tree, exe, site = sys.argv[1:]
with zipfile.ZipFile(f"{dist}/{name}-windows-x86_64.zip", "w") as z:
    for f in ("LICENSE", "README.md"):
        z.write(f"{tree}/{f}", f"{name}-windows-x86_64/{f}")
    z.write(exe, f"{name}-windows-x86_64/scatter.exe")
with zipfile.ZipFile(f"{dist}/{name}-web.zip", "w") as z:
    for f in ("LICENSE", "README.md"):
        z.write(f"{tree}/{f}", f"{name}-web/{f}")
    for where, _, files in os.walk(site):
        for f in files:
            path = os.path.join(where, f)
            z.write(path, f"{name}-web/" + os.path.relpath(path, site))
PYTHON
git -C "$tree" archive --format=tar.gz --prefix="$name/" -o "$dist/$name.tar.gz" HEAD
(cd "$dist" && sha256sum -- *.deb *.zip *.tar.gz >SHA256SUMS)

said=$("$top/scripts/check-release-contents.sh" "$dist" "$tree" 2>&1) ||
    fail "the contents check refused the made-up release: $said"
said=$("$top/tests/scripts/release_contents_test.sh" "$dist" "$tree" 2>&1) ||
    fail "the contents check let a planted fault through: $(grep "^FAIL: planted" <<<"$said")"
echo "${said##*$'\n'}"

# Two runs: the same, a file that differs by a byte, a file one run lacks.
cp -r "$dist" "$scratch/same"
cp -r "$dist" "$scratch/byte" && printf x >>"$scratch/byte/$name.tar.gz"
cp -r "$dist" "$scratch/file" && rm "$scratch/file/SHA256SUMS"
# the second run | status | what the comparison says
for row in "same|0|both runs made the same bytes" "byte|1|FAIL: $name.tar.gz differs between the two runs" \
    "file|1|FAIL: the two runs made different files"; do
    IFS='|' read -r second expected message <<<"$row"
    status=0
    said=$("$top/scripts/check-release.sh" --same "$dist" "$scratch/$second" 2>&1) || status=$?
    [ "$status" = "$expected" ] && [ "$said" = "$message" ] ||
        fail "check-release.sh --same with the run '$second': status $status, said '$said', not '$message'"
done
# And check-release.sh whole, in a repository of its own whose release.sh makes the two runs'
# files, the same or with one that differs, and whose checks of the contents take them.
repo=$scratch/repo
mkdir -p "$repo/scripts/lib" "$repo/tests/scripts"
cp "$top/scripts/check-release.sh" "$repo/scripts/" && cp "$top/scripts/lib/session.sh" "$repo/scripts/lib/"
printf '#!/bin/sh\nmkdir dist && echo same >dist/a && echo "${RUNS_DIFFER:+$$}" >dist/b && : >dist/SHA256SUMS\n' \
    >"$repo/scripts/release.sh"
printf '#!/bin/sh\necho checked\n' >"$repo/scripts/check-release-contents.sh"
printf '#!/bin/sh\necho checked\n' >"$repo/tests/scripts/release_contents_test.sh"
chmod +x "$repo/scripts/release.sh" "$repo/scripts/check-release-contents.sh" "$repo/tests/scripts/release_contents_test.sh"
git -C "$repo" init -q && git -C "$repo" add -A
git -C "$repo" -c user.name=test -c user.email=test@localhost commit -qm repo
for row in "|0|PASS: both runs made the same bytes" "1|1|FAIL: b differs between the two runs"; do
    IFS='|' read -r differ expected message <<<"$row"
    status=0
    said=$(env RUNS_DIFFER="$differ" TMPDIR="$scratch" "$repo/scripts/check-release.sh" 2>&1) || status=$?
    [ "$status" = "$expected" ] && grep -qF -- "$message" <<<"$said" ||
        fail "check-release.sh with runs that ${differ:+do not }make the same files: status $status, said '$said'"
done

[ "$failures" = 0 ] && echo "PASS: the release's checks took the made-up release and refused its faults"
[ "$failures" = 0 ]
