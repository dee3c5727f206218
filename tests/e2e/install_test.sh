#!/usr/bin/env bash
# Installs the build into a scratch root and checks what a desktop needs of it: the program, its
# manual page, a valid desktop entry, icons under the name it gives, and valid AppStream
# metainfo. Then launches the entry as a desktop would: its Exec must start the installed
# program, whose window the desktop must be able to match to the entry (the Wayland app id, the
# X11 class), and END must end it cleanly.
#   install_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
source "$here/../../scripts/lib/session.sh"
root=$(mktemp -d)
at_exit "rm -rf $(printf %q "$root")"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The removal docs/other-systems.md gives, after an install into a root that has folders of its own (one empty, one
# that others' files share with ours), takes away the files and the folders the install made,
# and leaves the root as it was. The commands are those of docs/other-systems.md, on this build's manifest.
removal=$(awk '/to remove it all again/ { found = 1 } found && block && /^```$/ { exit }
                found && block { print } found && /^```sh$/ { block = 1 }' "$here/../../docs/other-systems.md")
[ -n "$removal" ] || fail "docs/other-systems.md gives no removal commands"
other="$root/other"
mkdir -p "$other/usr/share/man" "$other/usr/share/icons/hicolor" "$other/usr/bin"
touch "$other/usr/share/icons/hicolor/index.theme" "$other/usr/bin/another"
before=$(cd "$other" && find . | sort)
rm -f "$build/install_folders.txt"
DESTDIR="$other" cmake --install "$build" --prefix /usr >/dev/null
# The lists name the system's paths: here they are given the scratch root in front.
lists="$root/lists"
mkdir "$lists"
for list in install_manifest.txt install_folders.txt; do
    sed "s|^/|$other/|" "$build/$list" >"$lists/$list"
done
(cd "$lists" && bash -euo pipefail -c "${removal//build\/default\//}") || fail "the removal of docs/other-systems.md failed"
after=$(cd "$other" && find . | sort)
[ "$after" = "$before" ] ||
    fail "the removal of docs/other-systems.md left the root otherwise than it was:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
rm -rf "$other"

# Installed twice into the system itself (no DESTDIR) and removed with the commands of docs/other-systems.md,
# each root is as it was: a new prefix, whose own folder goes too; the same with the build's
# lists gone between the two installs, as in a build folder made anew (the list the prefix
# keeps stands in); and a prefix where every folder is there already, whose list is then empty
# (an empty line in it was an rmdir '' that failed).
#   install_twice_and_remove NAME ROOT PREFIX [anew]
install_twice_and_remove() {
    local name=$1 root=$2 prefix=$3 before after
    before=$(cd "$root" && find . | sort)
    rm -f "$build/install_folders.txt" "$build/install_manifest.txt"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    [ "${4:-}" != anew ] || rm -f "$build/install_folders.txt" "$build/install_manifest.txt"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    bash -euo pipefail -c "${removal//build\/default\//$build/}" || fail "$name: the removal of docs/other-systems.md failed"
    after=$(cd "$root" && find . | sort)
    [ "$after" = "$before" ] ||
        fail "$name: install, install again and the removal of docs/other-systems.md left the root otherwise than it was:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
    echo "$name: install, install again, removal: the root as it was"
}
mkdir "$root/new" "$root/anew" "$root/there"
install_twice_and_remove "a new prefix" "$root/new" "$root/new/opt/scatter"
install_twice_and_remove "a build folder made anew" "$root/anew" "$root/anew/opt/scatter" anew
(cd "$root/there" && mkdir -p usr/bin usr/share/man/man1 usr/share/applications usr/share/metainfo usr/share/scatter \
    usr/share/icons/hicolor/scalable/apps $(printf 'usr/share/icons/hicolor/%sx%s/apps ' 16 16 24 24 32 32 48 48 64 64 128 128 256 256))
install_twice_and_remove "every folder there already" "$root/there" "$root/there/usr"
rm -rf "$root/new" "$root/anew" "$root/there"

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
id=$(. "$here/../../app/identity.env" && echo "$DESKTOP_ID")
share="$root/usr/share"
entry="$share/applications/$id.desktop"
[ -x "$root/usr/bin/scatter" ] || fail "no program in bin"
[ -f "$share/man/man1/scatter.1" ] || fail "no manual page in share/man/man1"
! grep -rl 'example\.\(org\|com\|net\)' "$root" || fail "the files above hold a placeholder address"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
metainfo="$share/metainfo/$id.metainfo.xml"
# Where the project has no home page the metainfo names none, rather than one that leads nowhere.
# AppStream 1.0 (Debian 13) warns of that one missing element, and is told to note it only;
# older validators know no such warning (and refuse to be told of one).
overrides=()
appstream_version=$(appstreamcli --version | sed -n 's/.*version: *//p')
if ! grep -q '<url type="homepage">' "$metainfo" &&
    [ "$(printf '%s\n' 1.0 "$appstream_version" | sort -V | head -n 1)" = 1.0 ]; then
    overrides=(--override=url-homepage-missing=info)
fi
appstreamcli validate --no-net --explain "${overrides[@]}" "$metainfo" || fail "the metainfo is not valid"

icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$icon" = "$id" ] || fail "the desktop entry names the icon '$icon'"
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}px icon"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo does not launch the desktop entry"

# The program Exec names, found as the installed system's PATH would find it.
command=$(sed -n 's/^Exec=//p' "$entry")
command=${command%% *}
case "$command" in
    /*) program="$root$command" ;;
    *) program="$root/usr/bin/$command" ;;
esac
[ -x "$program" ] || fail "Exec starts '$command', which is not installed"

private_runtime_dir
at_exit 'kill "${weston:-}" "${started:-}" 2>/dev/null || true'
# The desktop's own data first, as on the system it is installed on.
export XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"

# On Wayland the compositor matches a window to the entry whose file name is its app id.
source "$here/weston.sh"
start_weston scatter-install
log="$XDG_RUNTIME_DIR/wayland.log"
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=scatter-install WAYLAND_DEBUG=client \
    "$program" 2>"$log" &
started=$!
for _ in $(seq 100); do
    grep -q 'set_app_id(' "$log" && break
    kill -0 "$started" 2>/dev/null || fail "the installed program did not start on Wayland"
    sleep 0.1
done
# Older libwayland logs the object as xdg_toplevel@N, newer as xdg_toplevel#N.
app_id=$(sed -n 's/.*xdg_toplevel[@#][0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$log" | head -n 1)
[ "$app_id" = "$(basename "$entry" .desktop)" ] \
    || fail "the window's app id '$app_id' names no installed entry (the entry is $(basename "$entry"))"
kill "$started"
wait "$started" 2>/dev/null || true

# On X11 it matches the window's class to the entry's StartupWMClass; END then ends it.
require_display
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" &
started=$!
source "$here/drive.sh"
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$started" --name '^Form1$' | head -n 1 || true)
[ -n "$window" ] || fail "the installed program showed no window on X11"
sleep 0.3
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$class" = "$wm_class" ] || fail "the window's class '$class' is not the entry's '$wm_class'"
click "${end_button[@]}"
status=0
timeout 10 tail --pid="$started" -f /dev/null || fail "END did not end the installed program"
wait "$started" || status=$?
[ "$status" = 0 ] || fail "the installed program exited with status $status"
echo PASS
