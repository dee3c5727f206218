#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian:
#   scripts/build-deb.sh
# The build runs in a copy of the sources under build/deb/, so the working tree stays as it
# was; the package lands in build/deb/ (its name is printed last). Lintian must report no
# error and no warning, and the package must hold what a desktop looks for.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/packages.sh

# The build's own tools, and the Build-Depends of debian/control (first of each alternative).
build_depends() {
    sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/d;p}' debian/control \
        | tr ',' '\n' | sed 's/|.*//;s/(.*)//;s/<.*>//;s/[[:space:]]//g;/^$/d' \
        | sed 's/^debhelper-compat$/debhelper/'
}
mapfile -t build_packages < <(build_depends)
ensure_packages build-essential dpkg-dev fakeroot lintian "${build_packages[@]}"

version=$(dpkg-parsechangelog -S Version)
project_version=$(. app/identity.env && echo "$VERSION")
if [ "$version" != "$project_version" ]; then
    echo "debian/changelog is at $version but app/identity.env at $project_version: give them one version" >&2
    exit 1
fi

# The sources as they are in the working tree: in a git checkout the tracked files and new
# ones not ignored, elsewhere (an exported tree) everything but the build folder.
source_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard \
            | xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh
    else
        find . -path ./build -prune -o ! -type d -printf '%P\0'
    fi
}
out=build/deb
source_dir="$out/scatter-$version"
rm -rf "$out"
mkdir -p "$source_dir"
source_files | tar -c --null -T - | tar -x -C "$source_dir"

echo "Building the package in $source_dir (log: $out/build.log)"
if ! (cd "$source_dir" && dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
fi
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb="$out/scatter_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "dpkg-buildpackage made no $deb" >&2; exit 1; }

echo "lintian:"
lintian --info --display-info --show-overrides --fail-on error,warning "$out/scatter_${version}_${arch}.changes"

id=$(. "$root/app/identity.env" && echo "$DESKTOP_ID")
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for path in /usr/bin/scatter /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
    grep -qx "$path" <<<"$contents" || { echo "the package lacks $path" >&2; exit 1; }
done
echo "$deb"
