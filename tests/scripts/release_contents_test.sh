#!/usr/bin/env bash
# scripts/check-release-contents.sh made to fail: each fault below is planted in a copy of a
# release that passes, and the check must refuse that copy, saying what is wrong. scripts/
# check-release.sh runs it on the release it has just made.
#   release_contents_test.sh DIST TREE
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(cd "$1" && pwd)
tree=$(cd "$2" && pwd)
name=scatter-$(. "$tree/app/identity.env" && echo "$VERSION")
deb=$(cd "$dist" && ls -- *.deb)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-contents-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# Rewrites a zip of the copy: without MEMBER, or with MEMBER holding what stdin gives.
zip_without() { # ZIP MEMBER
    python3 - "$@" <<'PYTHON'
import sys, zipfile
path, member = sys.argv[1:]
entries = [(i, zipfile.ZipFile(path).read(i)) for i in zipfile.ZipFile(path).infolist()]
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
    for info, data in entries:
        if info.filename != member:
            out.writestr(info, data)
PYTHON
}
zip_with() { # ZIP MEMBER
    zip_without "$@"
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "a").writestr(sys.argv[2], sys.stdin.buffer.read())' "$@"
}
# The package unpacked, changed by COMMAND (run in its folder), and packed again.
deb_changed() { # COMMAND
    rm -rf "$scratch/deb"
    dpkg-deb -R "$copy/$deb" "$scratch/deb"
    (cd "$scratch/deb" && eval "$1")
    dpkg-deb -b --root-owner-group "$scratch/deb" "$copy/$deb" >/dev/null
}
tarball_without() { # FILE
    rm -rf "$scratch/tar"
    mkdir "$scratch/tar"
    tar -xzf "$copy/$name.tar.gz" -C "$scratch/tar"
    rm "$scratch/tar/$name/$1"
    tar -czf "$copy/$name.tar.gz" -C "$scratch/tar" "$name"
}
checksums() { (cd "$copy" && sha256sum -- *.deb *.zip *.tar.gz >SHA256SUMS); }

# fault planted => what the check must say
cases=(
    "zip_without $name-web.zip $name-web/LICENSE; checksums => $name-web.zip lacks $name-web/LICENSE"
    "zip_without $name-windows-x86_64.zip $name-windows-x86_64/README.md; checksums => $name-windows-x86_64.zip lacks $name-windows-x86_64/README.md"
    "echo notes | zip_with $name-windows-x86_64.zip $name-windows-x86_64/notes.txt; checksums => $name-windows-x86_64.zip holds $name-windows-x86_64/notes.txt too"
    "echo old | zip_with $name-web.zip $name-web/README.md; checksums => $name-web.zip: README.md is not the tree's"
    "zip_without $name-web.zip $name-web/fonts/kai.woff2; checksums => $name-web.zip lacks $name-web/fonts/kai.woff2"
    "zip_without $name-web.zip $name-web/sw.js; checksums => $name-web.zip lacks $name-web/sw.js"
    "zip_without $name-web.zip $name-web/page.css.br; checksums => $name-web.zip lacks $name-web/page.css.br"
    "echo old | zip_with $name-web.zip $name-web/page.css.gz; checksums => $name-web.zip: page.css.br or page.css.gz is not page.css compressed"
    "worker_keeps extra.js; checksums => the service worker keeps extra.js, which the zip lacks"
    "unstripped; checksums => scatter.exe is not stripped"
    "sed -i '/$name.tar.gz/d' SHA256SUMS => SHA256SUMS lacks $name.tar.gz"
    "echo 0 >>$name.tar.gz => SHA256SUMS does not match the files"
    "echo notes >notes.txt; checksums => dist/ holds notes.txt too"
    "deb_changed 'rm usr/share/man/man1/scatter.1.gz'; checksums => $deb lacks /usr/share/man/man1/scatter.1.gz"
    "deb_changed 'sed -i \"s/, fonts-arphic-bkai00mp | fonts-arphic-ukai//\" DEBIAN/control'; checksums => $deb does not depend on fonts-arphic-bkai00mp | fonts-arphic-ukai"
    "tarball_without LICENSE; checksums => $name.tar.gz lacks LICENSE"
)
# scatter.exe with the debug data the release strips from it.
unstripped() {
    local exe=$scratch/scatter.exe
    python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
        "$name-windows-x86_64.zip" "$name-windows-x86_64/scatter.exe" >"$exe"
    echo debug >"$scratch/debug"
    # objcopy warns that the new section lies below the image's base, which is what is wanted.
    x86_64-w64-mingw32-objcopy --add-section .debug_info="$scratch/debug" "$exe" 2>/dev/null
    zip_with "$name-windows-x86_64.zip" "$name-windows-x86_64/scatter.exe" <"$exe"
}

# The zip's sw.js, made to keep one more file, which the zip lacks.
worker_keeps() { # FILE
    # Read whole before the zip is written again: in one pipeline the two would race.
    local worker
    worker=$(python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
        "$name-web.zip" "$name-web/sw.js")
    sed "s/^const files = \[/const files = ['$1', /" <<<"$worker" | zip_with "$name-web.zip" "$name-web/sw.js"
}

copy=$scratch/dist
for row in "${cases[@]}"; do
    fault=${row% => *} expected=${row##* => }
    rm -rf "$copy"
    cp -r "$dist" "$copy"
    (cd "$copy"; eval "$fault")
    status=0
    said=$("$here/scripts/check-release-contents.sh" "$copy" "$tree" 2>&1) || status=$?
    if [ "$status" = 0 ] || ! grep -qF "$expected" <<<"$said"; then
        echo "FAIL: planted: $fault; the check gave status $status and said: $said" >&2
        failures=$((failures + 1))
    else
        echo "caught: $said"
    fi
done
[ "$failures" = 0 ] || exit 1
echo "PASS: the check refused all ${#cases[@]} faults"
