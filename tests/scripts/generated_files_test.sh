#!/usr/bin/env bash
# Every file the builds make from a source of the tree is made again when that source changes,
# by a plain build with no reconfigure asked for: in a copy of the tree, each preset whose tools
# are here is configured once, each generated file is built, its source changed, and the file
# built again must differ. Only the files themselves are built (ninja builds a path), so this
# takes seconds; scatter.js and scatter.wasm, whose change the service worker follows, are left
# to the web build's own tests. An object of the program is made again when a header of ours
# that it includes changes, one beside its source and one three includes away, and ninja's record
# of what it was made from names the tree's files alone, none of Qt's or the system's headers
# (what ./run.sh's ninja looks at on every start). The copy is removed at the end.
#   generated_files_test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/lib/session.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-generated.XXXXXX")
at_exit "rm -rf $(printf %q "$scratch")"
tree=$scratch/tree
mkdir "$tree"
# The tree as it is, changes not yet committed among it, without its builds.
(cd "$top" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$tree" 2>/dev/null) ||
    (cd "$top" && tar -c --exclude=./build --exclude=./dist --exclude=./.git . | tar -x -C "$tree")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# preset | the source | how it is changed | the file made from it (in the preset's build folder)
# [| written: a script whose change leaves its output's bytes alone, so the file is only to be
# written again]
rows=(
    "default|tests/layout.txt|row|tests/layout.h"
    "default|tests/layout.h.in|append // changed|tests/layout.h"
    "default|app/identity.cpp.in|append // changed|app/identity.cpp"
    "default|app/identity.env|version|app/identity.cpp"
    "windows|app/identity.env|version|app/scatter.rc"
    "default|app/desktop/io.github.scatter.Scatter.metainfo.xml.in|append <!-- changed -->|app/io.github.scatter.Scatter.metainfo.xml"
    "default|app/desktop/icon-16.png|append x|app/.rcc/qrc_window_icon.cpp"
    "default|platform/controls.h|append // changed|app/CMakeFiles/scatter.dir/main.cpp.o|written"
    "default|platform/backends/qt/conversions.h|append // changed|platform/backends/qt/CMakeFiles/platform_qt.dir/stdctrls.cpp.o|written"
    "web|app/web/form.html|append <!-- changed -->|site/index.html"
    "web|app/web/index.html|append <p hidden>changed</p>|site/index.html"
    "web|app/web/make-index.cmake|append file(APPEND \"\${OUTPUT}\" changed)|site/index.html"
    "web|app/web/page.css|append /* changed */|site/page.css"
    "web|app/web/start.js|append // changed|site/start.js"
    "web|app/web/make-start.cmake|append file(APPEND \"\${OUTPUT}\" changed)|site/start.js"
    "web|app/web/site-files.cmake|append # changed|site/start.js|written"
    "web|platform/backends/web/markup.js|append // changed|site/start.js"
    "web|app/web/manifest.webmanifest|append  |site/manifest.webmanifest"
    "web|app/desktop/icon-32.png|append x|site/icon.png"
    "web|app/desktop/io.github.scatter.Scatter.svg|recolour|site/icon-512.png"
    "web|scripts/make-web-fonts.py|append # changed|site/fonts/sans.woff2|written"
    "web|app/web/sw.js|append self.changed = true;|site/sw.js"
    "web|app/web/make-worker.cmake|append file(APPEND \"\${SITE}/sw.js\" changed)|site/sw.js"
    "web|app/web/page.css|append /* changed again */|site/sw.js"
    "windows|app/windows/scatter.rc.in|append // changed|app/scatter.rc"
    "windows|app/windows/scatter.manifest.in|append <!-- changed -->|app/scatter.manifest"
    "windows|app/desktop/icon-48.png|append x|app/scatter.ico"
    "windows|tests/fuzz/corpus/canvas/disc|append x|tests/windows/canvas_corpus.cpp"
    "windows|tests/fuzz/corpus/canvas/added|new|tests/windows/canvas_corpus.cpp"
)
# Whether a preset's tools are here: the web and Windows builds are tried only where they are.
present() {
    case $1 in
        default) return 0 ;;
        web) command -v emcc >/dev/null ;;
        windows) command -v x86_64-w64-mingw32-g++ >/dev/null ;;
    esac
}
change() { # HOW FILE
    case $1 in
        row) echo "Changed label 1 2 3 4 - changed" >>"$2" ;;
        version) sed -i "s/^VERSION=.*/VERSION=9.8.$checked/" "$2" ;;
        recolour) sed -i 's/#f0f0f0/#f0f0f1/' "$2" ;;
        new) echo new >"$2" ;;
        append\ *) printf '\n%s\n' "${1#append }" >>"$2" ;;
    esac
}
# The make of FILE alone: what is made at configure time is made by ninja's rerun of CMake,
# which any build asks for first.
remake() { # BUILD FILE
    case $2 in
        */layout.h | */identity.cpp | *.metainfo.xml | site/page.css | \
            site/manifest.webmanifest | site/icon.png | */scatter.rc | */scatter.manifest | \
            */canvas_corpus.cpp) ninja -C "$1" build.ninja ;;
        *) ninja -C "$1" "$2" ;;
    esac >"$scratch/ninja.log" 2>&1 || { fail "$2: the build failed: $(tail -n 5 "$scratch/ninja.log")"; return 1; }
}
# Each preset whose tools are here is configured first, side by side, before any source changes.
presets=() skipped=()
for row in "${rows[@]}"; do
    preset=${row%%|*}
    [[ " ${presets[*]} ${skipped[*]} " == *" $preset "* ]] && continue
    if present "$preset"; then presets+=("$preset"); else skipped+=("$preset"); fi
done
for preset in "${presets[@]}"; do
    (cd "$tree" && cmake --preset "$preset") >"$scratch/configure-$preset.log" 2>&1 &
done
configured=()
for preset in "${presets[@]}"; do
    if wait -n; then :; else fail "configuring failed: $(tail -n 5 "$scratch"/configure-*.log)"; fi
done
for preset in "${presets[@]}"; do
    [ -f "$tree/build/$preset/build.ninja" ] && configured+=("$preset")
done
checked=0
for row in "${rows[@]}"; do
    IFS='|' read -r preset source how made written <<<"$row"
    [[ " ${configured[*]} " == *" $preset "* ]] || continue
    build=$tree/build/$preset
    # Qt's rcc writes where its release puts it (app/.rcc/ on Debian 12, app/.qt/rcc/ on 13).
    if [[ $made == */qrc_* ]] && ! ninja -C "$build" -t query "$made" >/dev/null 2>&1; then
        made=$(ninja -C "$build" -t targets all | sed -n "s|^\([^:]*/${made##*/}\):.*|\1|p" | head -n 1)
    fi
    remake "$build" "$made" || continue
    [ -f "$build/$made" ] || { fail "$made: not made by the $preset build"; continue; }
    before=$(sha256sum <"$build/$made") written_at=$(stat -c %y "$build/$made")
    # A changed file is newer than what was made from it, as after an edit.
    sleep 0.01
    change "$how" "$tree/$source"
    remake "$build" "$made" || continue
    if [ -n "$written" ] && [ "$(stat -c %y "$build/$made")" = "$written_at" ]; then
        fail "$preset: $made was not written again after $source changed"
    elif [ -z "$written" ] && [ "$(sha256sum <"$build/$made")" = "$before" ]; then
        fail "$preset: $made is the same after $source changed"
    else
        echo "$preset: $made made again after $source changed"
    fi
    if [[ $made == *.o ]]; then
        outside=$(ninja -C "$build" -t deps "$made" | sed -n '2,$s/^ *//p' | grep -v "^$tree/" | head -n 3 | paste -sd ' ') || true
        [ -z "$outside" ] || fail "$preset: $made is recorded as made from files outside the tree: $outside"
    fi
    checked=$((checked + 1))
done
[ "${#skipped[@]}" = 0 ] || echo "not tried, as their tools are missing: ${skipped[*]}"
[ "$failures" = 0 ] && echo "PASS: $checked generated files made again after their sources changed"
[ "$failures" = 0 ]
