#!/usr/bin/env bash
# Opens every file of a release (the dist/ that scripts/release.sh makes) and checks it against
# what the README's table under "Installing" promises: dist/ holds the table's files and no
# other; each zip holds exactly its files, with the README and the licence as they are in the
# tree; scatter.exe is stripped; the package holds exactly its files and depends on Qt 6 and on
# the fonts debian/control names; the tarball holds the commit's files; SHA256SUMS names every
# other file, with checksums that match.
#   scripts/check-release-contents.sh DIST [TREE]
# TREE is the checkout the release was made from (this one unless told): its README, licence,
# debian/control and git ls-files are what the files are held against.
set -euo pipefail
dist=$(cd "$1" && pwd)
tree=$(cd "${2:-$(dirname "$0")/..}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(. "$tree/app/identity.env" && echo "$VERSION")
id=$(. "$tree/app/identity.env" && echo "$DESKTOP_ID")
name=scatter-$version
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-contents.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# What each file must hold, and nothing else.
windows_files=(LICENSE README.md scatter.exe)
# The page, its JavaScript and wasm, the two faces with their licences, its manifest with the
# icons, its service worker, the README and the licence; and beside each file that compresses
# (not the faces, nor the small icon) its brotli and gzip copies, which a server sends in its place.
compressed=(fonts/LICENSE-kai.txt fonts/LICENSE-sans.txt icon-192.png icon-512.png index.html
            manifest.webmanifest page.css scatter.js scatter.wasm start.js sw.js)
web_files=(LICENSE README.md fonts/kai.woff2 fonts/sans.woff2 icon.png "${compressed[@]}"
           "${compressed[@]/%/.br}" "${compressed[@]/%/.gz}")
# The program, its manual page, launcher entry, icons and metainfo, and Debian's two documents.
deb_files=(/usr/bin/scatter "/usr/share/applications/$id.desktop" /usr/share/doc/scatter/changelog.gz
           /usr/share/doc/scatter/copyright /usr/share/man/man1/scatter.1.gz
           "/usr/share/metainfo/$id.metainfo.xml" "/usr/share/icons/hicolor/scalable/apps/$id.svg")
for size in 16 24 32 48 64 128 256; do deb_files+=("/usr/share/icons/hicolor/${size}x$size/apps/$id.png"); done

lines() { printf '%s\n' "$@"; }
sorted() { sed '/^$/d' <<<"$1" | LC_ALL=C sort; }
# Unless two lists (one item a line) are the same, fails, saying what WHAT lacks and holds too.
differ() { # WHAT HAVE WANT
    local extra missing
    extra=$(LC_ALL=C comm -23 <(sorted "$2") <(sorted "$3") | tr '\n' ' ')
    missing=$(LC_ALL=C comm -13 <(sorted "$2") <(sorted "$3") | tr '\n' ' ')
    [ -z "$extra$missing" ] && return 0
    fail "$1${missing:+ lacks ${missing% }}${missing:+${extra:+ and}}${extra:+ holds ${extra% } too}"
}
zip_list() { python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$1"; }
zip_extract() { python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$1" "$2"; }

# dist/ holds what the README's table names.
table=$(sed -n '/^## Installing/,/^## /s/^| `\([^`]*\)` |.*/\1/p' "$tree/README.md")
[ -n "$table" ] || fail "the README has no table of the release's files under Installing"
differ "dist/" "$(ls -A "$dist")" "$table"

# SHA256SUMS names every other file, and they match.
differ "SHA256SUMS" "$(sed 's/^[0-9a-f]* [ *]//' "$dist/SHA256SUMS")" "$(ls -A "$dist" | sed '/^SHA256SUMS$/d')"
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not match the files"

# Each zip: one folder of its own name, holding exactly its files; the README and the licence as
# they are in the tree.
check_zip() { # ZIP FILES...
    local zip=$1 folder=${1%.zip}
    shift
    differ "$zip" "$(zip_list "$dist/$zip")" "$(lines "${@/#/$folder/}")"
    mkdir -p "$scratch/$folder"
    zip_extract "$dist/$zip" "$scratch"
    local file
    for file in README.md LICENSE; do
        cmp -s "$scratch/$folder/$file" "$tree/$file" || fail "$zip: $file is not the tree's"
    done
}
check_zip "$name-windows-x86_64.zip" "${windows_files[@]}"
exe=$scratch/$name-windows-x86_64/scatter.exe
x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'file format pei-x86-64' \
    || fail "$name-windows-x86_64.zip: scatter.exe is not a 64-bit Windows program"
! x86_64-w64-mingw32-objdump -h "$exe" | grep -q ' \.debug' \
    || fail "$name-windows-x86_64.zip: scatter.exe is not stripped: it has debug sections"
x86_64-w64-mingw32-objdump -t "$exe" | grep -qx 'no symbols' \
    || fail "$name-windows-x86_64.zip: scatter.exe is not stripped: it has a symbol table"

check_zip "$name-web.zip" "${web_files[@]}"
# Whatever the page and its style sheet load is in the zip.
site=$scratch/$name-web
for wanted in $(grep -ohE '(src|href)="[^"#:]*"' "$site/index.html" | sed 's/^[a-z]*="//;s/"$//') \
    $(grep -ohE 'url\([^):]*\)' "$site/page.css" | sed 's/^url(//;s/)$//;s/["'\'']//g'); do
    [ -f "$site/$wanted" ] || fail "$name-web.zip: the page loads $wanted, which the zip lacks"
done
# And so is every icon its manifest names and every file its service worker keeps (a file it
# lacks would leave the page never working offline).
for wanted in $(grep -oE '"src": *"[^"]*"' "$site/manifest.webmanifest" | sed 's/^"src": *"//;s/"$//'); do
    [ -f "$site/$wanted" ] || fail "$name-web.zip: the manifest names $wanted, which the zip lacks"
done
kept=$(sed -n "s/^const files = \[\(.*\)\];\$/\1/p" "$site/sw.js" | tr -d "' " | tr ',' '\n')
[ -n "$kept" ] || fail "$name-web.zip: sw.js names no file it keeps"
for wanted in $kept; do
    [ -f "$site/$wanted" ] || fail "$name-web.zip: the service worker keeps $wanted, which the zip lacks"
done

# Each compressed copy is its file (Debian's own interpreter has brotli, python3-brotli).
for file in "${compressed[@]}"; do
    /usr/bin/python3 -c '
import brotli, gzip, sys
data = open(sys.argv[1], "rb").read()
same = [decode(open(sys.argv[1] + end, "rb").read()) == data for end, decode in ((".br", brotli.decompress), (".gz", gzip.decompress))]
sys.exit(0 if all(same) else 1)' "$site/$file" || fail "$name-web.zip: $file.br or $file.gz is not $file compressed"
done

# The package: its name, version and architecture, exactly its files, what it depends on.
deb=scatter_${version}_amd64.deb
for field in Package=scatter Version="$version" Architecture=amd64 Recommends=qt6-wayland; do
    [ "$(dpkg-deb -f "$dist/$deb" "${field%%=*}")" = "${field#*=}" ] || fail "$deb: ${field%%=*} is not ${field#*=}"
done
differ "$deb" "$(dpkg-deb --fsys-tarfile "$dist/$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|')" \
    "$(lines "${deb_files[@]}")"
depends=$(dpkg-deb -f "$dist/$deb" Depends | tr ',' '\n' | sed 's/^ *//')
grep -q '^libqt6widgets6 ' <<<"$depends" || fail "$deb depends on no Qt 6 Widgets: Depends: $depends"
# The clauses debian/control writes out itself (the fonts), as they are written there.
while read -r clause; do
    grep -qxF "$clause" <<<"$depends" || fail "$deb does not depend on $clause: Depends: $(paste -sd, <<<"$depends" | sed 's/,/, /g')"
done < <(sed -n '/^Depends:/,/^[^ ]/{s/^Depends://;/^[^ ]/d;p}' "$tree/debian/control" | tr ',' '\n' \
    | sed 's/^[[:space:]]*//;s/[[:space:]]*$//' | grep -v '^\${' | grep .)

# The tarball: the commit's files, in one folder of its name.
tar_list=$(tar -tzf "$dist/$name.tar.gz" | grep -v '/$')
! grep -qv "^$name/" <<<"$tar_list" || fail "$name.tar.gz holds files outside $name/"
differ "$name.tar.gz" "$(sed "s|^$name/||" <<<"$tar_list")" "$(git -C "$tree" ls-files)"
echo "the release's files hold what the README says"
