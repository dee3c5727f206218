#!/usr/bin/env bash
# Makes what a user downloads, in dist/, from the last commit of a clean tree:
#   scatter_VERSION_ARCH.deb                  the Debian package (Debian 12 and 13)
#   scatter-VERSION-windows-x86_64.zip        scatter.exe (stripped), the README and the licence
#   scatter-VERSION-web.zip                   the browser build's site, the README and the licence
#   scatter-VERSION.tar.gz                    the sources (git archive)
#   SHA256SUMS                                the checksums of the four
# Everything is built from the commit alone, in build/release/, with SOURCE_DATE_EPOCH set to the
# commit's time: run twice on the same commit, it gives the same bytes. It stops unless the
# version is the same everywhere it is written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/packages.sh

fail() { echo "release: $*" >&2; exit 1; }
# The release is made from the last commit, which git gives.
ensure_packages git
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "not a git checkout"
[ -z "$(git status --porcelain)" ] || fail "the tree is not clean (git status): commit or put aside what changed first"

# The one version, and every place that writes it.
version=$(. app/identity.env && echo "$VERSION")
[ -n "$version" ] || fail "app/identity.env gives no version"
check_version() { # WHERE FOUND
    [ "$2" = "$version" ] || fail "$1 says ${2:-no version} but app/identity.env $version: give them one version"
}
check_version debian/changelog "$(sed -n '1s/^scatter (\([^)]*\)).*/\1/p' debian/changelog)"
check_version app/scatter.1 "$(sed -n 's/^\.TH .*"scatter \([^"]*\)".*/\1/p' app/scatter.1)"
# File names and commands that carry a version, in what users read.
while read -r found; do
    check_version "${found%%:*}" "${found#*:}"
done < <(grep -oE 'scatter[-_][0-9]+\.[0-9]+\.[0-9]+' README.md docs/*.md 2>/dev/null \
    | sed -E 's/:scatter[-_]/:/' | sort -u)

ensure_packages "${RUN_PACKAGES[@]}" g++-mingw-w64-x86-64 python3 "${WEB_BUILD_PACKAGES[@]}"
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export TZ=UTC LC_ALL=C.UTF-8

# The commit alone, always in the same place, so that nothing of the working tree or of the
# path it was built in can differ between two runs.
work=build/release
rm -rf "$work" dist
mkdir -p "$work" dist
name=scatter-$version
git archive --format=tar.gz --prefix="$name/" -o "dist/$name.tar.gz" HEAD
tar -xzf "dist/$name.tar.gz" -C "$work"
tree="$work/$name"

echo "release: the Debian package" >&2
# Stop git from taking the exported tree for a part of this checkout.
(cd "$tree" && GIT_CEILING_DIRECTORIES="$root/$work" scripts/build-deb.sh) >&2
cp "$tree"/build/deb/scatter_"$version"_*.deb dist/

echo "release: scatter.exe" >&2
(cd "$tree" && cmake --preset windows -DBUILD_TESTING=OFF >/dev/null && cmake --build --preset windows --target scatter) >&2
exe="$tree/build/windows/app/scatter.exe"
zipped="$work/zip/$name-windows-x86_64"
mkdir -p "$zipped"
x86_64-w64-mingw32-strip -o "$zipped/scatter.exe" "$exe"
cp "$tree/README.md" "$tree/LICENSE" "$zipped/"
# Python writes a zip of a folder with fixed times, modes and order.
zip_folder() { # BASE FOLDER OUT
    python3 - "$@" <<'PYTHON'
import os, sys, time, zipfile
base, folder, out = sys.argv[1:]
when = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
files = sorted(os.path.relpath(os.path.join(where, name), base)
               for where, _, names in os.walk(os.path.join(base, folder)) for name in names)
with zipfile.ZipFile(out, "w") as archive:
    for name in files:
        entry = zipfile.ZipInfo(name, date_time=max(when, (1980, 1, 1, 0, 0, 0)))
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = (0o755 if name.endswith(".exe") else 0o644) << 16
        entry.create_system = 3
        with open(os.path.join(base, name), "rb") as f:
            archive.writestr(entry, f.read(), compresslevel=9)
PYTHON
}
zip_folder "$work/zip" "$name-windows-x86_64" "dist/$name-windows-x86_64.zip"

echo "release: the browser build" >&2
(cd "$tree" && cmake --preset web -DBUILD_TESTING=OFF >/dev/null && cmake --build --preset web) >&2
site="$work/zip/$name-web"
mkdir -p "$site"
cp -r "$tree/build/web/site/." "$site/"
cp "$tree/README.md" "$tree/LICENSE" "$site/"
zip_folder "$work/zip" "$name-web" "dist/$name-web.zip"

(cd dist && sha256sum -- *.deb *.zip *.tar.gz >SHA256SUMS)
echo "release: dist/ holds" >&2
(cd dist && ls -l) >&2
cat dist/SHA256SUMS
