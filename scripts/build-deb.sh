#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian:
#   scripts/build-deb.sh
#   scripts/build-deb.sh --check DEB     only the checks of a package made already, after lintian
#                                        (what it holds, and the captions' fonts); the release
#                                        check's test runs it on a made-up package
# The build runs in a copy of the sources under build/deb/, so the working tree stays as it
# was; the package lands in build/deb/ (its name is printed last). Lintian must report no
# error and no warning, the package must hold what a desktop looks for, and what it depends on
# must bring a font with every glyph of the captions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/lib/packages.sh
source scripts/lib/caption-fonts.sh

# The package holds what a desktop looks for, and what it depends on brings a font with every
# glyph of the captions.
check_package() { # DEB
    local id contents path shown_by
    id=$(. "$root/app/identity.env" && echo "$DESKTOP_ID")
    contents=$(dpkg-deb --contents "$1" | awk '{print $NF}' | sed 's|^\./|/|')
    for path in /usr/bin/scatter /usr/share/man/man1/scatter.1.gz /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
        /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
        grep -qx "$path" <<<"$contents" || { echo "the package lacks $path" >&2; exit 1; }
    done
    shown_by=$(caption_fonts_come_with "$(dpkg-deb -f "$1" Depends)") || exit 1
    echo "the captions' glyphs come with $shown_by"
}
if [ "${1:-}" = --check ]; then
    check_package "$2"
    exit 0
fi

# The build's own tools, and the Build-Depends of debian/control (first of each alternative).
build_depends() {
    sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/d;p}' debian/control \
        | tr ',' '\n' | sed 's/|.*//;s/(.*)//;s/<.*>//;s/[[:space:]]//g;/^$/d' \
        | sed 's/^debhelper-compat$/debhelper/'
}
mapfile -t build_packages < <(build_depends)
# The fonts the package depends on, installed here too so that their glyphs can be checked.
font_depends() {
    sed -n '/^Depends:/,/^[^ ]/{s/^Depends://;/^[^ ]/d;p}' debian/control \
        | tr ',|' '\n\n' | sed 's/(.*)//;s/[[:space:]]//g' | grep '^fonts-' || true
}
mapfile -t font_packages < <(font_depends)
ensure_packages build-essential dpkg-dev fakeroot lintian fontconfig "${build_packages[@]}" \
    "${font_packages[@]}"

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
# Where the project has no home page the metainfo names none, and Debian 13's lintian reports
# AppStream 1.0's warning of that as a failed validation. That one report is left out (where
# lintian has it at all); the install test validates the metainfo itself, noting only that
# missing element.
# The package keeps Debian 12's Standards-Version (debian/control says why): Debian 13's lintian
# notes it as out of date, and --info spells that out in 25 lines every build. That note is
# left out too; a warning or an error of it would still stop the build.
suppressed=(out-of-date-standards-version)
appstream_tag=appstream-metadata-validation-failed
metainfo=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO --wildcards './usr/share/metainfo/*.metainfo.xml')
if lintian-explain-tags "$appstream_tag" >/dev/null 2>&1 &&
    ! grep -q '<url type="homepage">' <<<"$metainfo"; then
    suppressed+=("$appstream_tag")
fi
lintian_options=(--suppress-tags "$(IFS=,; echo "${suppressed[*]}")")
# The README has the package built as root; lintian's warning about that says nothing here.
[ "$(id -u)" -ne 0 ] || lintian_options+=(--allow-root)
# Lintian leaves some of its scratch files in the temporary folder: it gets one under build/deb/.
mkdir -p "$out/tmp"
TMPDIR=$root/$out/tmp lintian --info --display-info --show-overrides --fail-on error,warning \
    "${lintian_options[@]}" "$out/scatter_${version}_${arch}.changes"
rm -rf "$out/tmp"

check_package "$deb"
echo "$deb"
