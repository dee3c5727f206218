#!/usr/bin/env bash
# ./run.sh and ./test.sh on a system with no apt-get and no dpkg (another distribution): with
# something missing (Ninja), or too old (a CMake before 3.25), each says in one line that it
# installs only with apt-get and what to install by hand, and stops (./run.sh naming Qt's
# Wayland platform only in a Wayland session); with everything in place, ./run.sh builds and
# starts the program.
#   off_debian.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
source "$source_dir/scripts/lib/session.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[ "$(dirname "$build")" = "$source_dir/build" ] || { echo "the build is not one of run.sh's presets"; exit 77; }
export SCATTER_PRESET=${build##*/}

# A PATH like this one, with every command in it but apt's and dpkg's (and those named).
private_runtime_dir
path_without() {
    local bin="$XDG_RUNTIME_DIR/bin-${*// /-}" dir command
    mkdir -p "$bin"
    local IFS=:
    for dir in $PATH; do
        for command in "$dir"/*; do
            local name=${command##*/}
            case " apt apt-get apt-cache dpkg dpkg-query $* " in *" $name "*) continue ;; esac
            [ -x "$command" ] && [ ! -e "$bin/$name" ] && ln -s "$command" "$bin/$name"
        done
    done
    echo "$bin"
}

without_ninja=$(path_without ninja)
# A CMake too old for the presets: one that says it is 3.20, and does nothing else (should the
# scripts take it, they stop at once rather than build and test).
old_cmake=$(path_without cmake)
printf '#!/bin/sh\n[ "$1" = --version ] && echo "cmake version 3.20.0" && exit 0\necho "CMake 3.20 cannot do $*" >&2\nexit 1\n' \
    >"$old_cmake/cmake"
chmod +x "$old_cmake/cmake"
# PATH => what is wrong => how the line names what to install
cases=("$without_ninja => without Ninja => Ninja" "$old_cmake => with CMake 3.20 => CMake 3.25 or later")
for row in "${cases[@]}"; do
    path=${row%% => *} what=${row#* => } what=${what% => *} named=${row##* => }
    for script in run.sh test.sh; do
        status=0
        env PATH="$path" DISPLAY=:0 "$source_dir/$script" >"$XDG_RUNTIME_DIR/out" 2>"$XDG_RUNTIME_DIR/err" </dev/null || status=$?
        said=$(cat "$XDG_RUNTIME_DIR/err")
        [ "$status" = 1 ] || fail "$script $what: exit status $status, not 1"
        [ "$(wc -l <<<"$said")" = 1 ] || fail "$script $what: not one line: $said"
        grep -q "only with apt-get" <<<"$said" || fail "$script $what: does not say it installs only with apt-get: $said"
        grep -qF "Install by hand: " <<<"$said" && grep -qF "$named" <<<"${said#*Install by hand: }" \
            || fail "$script $what: does not name $named to install by hand: $said"
        ! grep -q "command not found" <<<"$said" || fail "$script $what: a command was not found: $said"
        [ ! -s "$XDG_RUNTIME_DIR/out" ] || fail "$script $what: wrote on stdout: $(cat "$XDG_RUNTIME_DIR/out")"
        echo "$script $what: status $status; $said"
    done
done

# Qt's Wayland platform, which this system has, hidden from run.sh: its plugin folder covered,
# in a mount namespace of the test's own, by a copy without it. Without Ninja too, run.sh stops
# at its one line: in an X11 session it names Ninja alone, in a Wayland session the Wayland
# platform as well. Mounting needs root; elsewhere this is left out, and said so.
platforms=$(ls -d /usr/lib*/{,*/}{qt6/plugins,qt6,qt/plugins}/platforms 2>/dev/null | head -n 1 || true)
if [ "$(id -u)" -eq 0 ] && [ -n "$platforms" ] && ls "$platforms"/libqwayland* >/dev/null 2>&1 &&
    unshare --mount true 2>/dev/null; then
    covered="$XDG_RUNTIME_DIR/platforms"
    mkdir "$covered" && cp -a "$platforms"/. "$covered"/ && rm -f "$covered"/libqwayland*
    for session in "DISPLAY=:0" "DISPLAY=:0 WAYLAND_DISPLAY=wayland-none"; do
        status=0
        # shellcheck disable=SC2086 # the session's variables, one word each
        unshare --mount --propagation private bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' _ \
            "$covered" "$platforms" env -u WAYLAND_DISPLAY PATH="$without_ninja" $session "$source_dir/run.sh" \
            >"$XDG_RUNTIME_DIR/out" 2>"$XDG_RUNTIME_DIR/err" </dev/null || status=$?
        said=$(cat "$XDG_RUNTIME_DIR/err")
        [ "$status" = 1 ] && grep -qF "Install by hand: " <<<"$said" && grep -qF Ninja <<<"$said" ||
            fail "run.sh ($session) without Ninja and Qt's Wayland platform: status $status: $said"
        case $session in
            *WAYLAND*) grep -qF "Qt 6's Wayland platform" <<<"$said" ||
                fail "run.sh in a Wayland session does not name Qt's Wayland platform: $said" ;;
            *) ! grep -qF "Wayland" <<<"$said" ||
                fail "run.sh in an X11 session asks for Qt's Wayland platform: $said" ;;
        esac
        echo "run.sh ($session), Qt's Wayland platform hidden: $said"
    done
    rm -rf "$covered"
else
    echo "run.sh with Qt's Wayland platform hidden: not tried (it needs root, unshare and the plugin)"
fi

# Everything in place: ./run.sh builds (nothing is left to do) and starts the program, whose
# window END closes.
start_xvfb
source "$here/drive.sh"
env PATH="$(path_without)" "$source_dir/run.sh" >"$XDG_RUNTIME_DIR/out" 2>"$XDG_RUNTIME_DIR/err" </dev/null &
started=$!
at_exit "kill $started 2>/dev/null || true"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1 || true)
if [ -z "$window" ]; then
    fail "run.sh with everything in place showed no window: $(tail -n 5 "$XDG_RUNTIME_DIR/err")"
else
    sleep 0.3
    click "${end_button[@]}"
    wait_for_exit "$started"
    [ "$status" = 0 ] || fail "run.sh with everything in place: END gave exit status $status"
    [ ! -s "$XDG_RUNTIME_DIR/out" ] || fail "run.sh wrote the build's output on stdout: $(head -n 3 "$XDG_RUNTIME_DIR/out")"
    echo "run.sh with everything in place: the window came up; END gave status $status"
fi
[ "$failures" = 0 ] && echo PASS
