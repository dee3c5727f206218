# Sourced by the scripts and tests that need a desktop session of their own: an X server and a
# runtime directory, each taken down again when the script exits.
#   at_exit COMMAND        runs COMMAND when the script exits, the last one given first; it
#                          finds the script's exit status in $exit_status
#   start_xvfb [SCREEN]    starts a private Xvfb (1024x768x24 unless told) and sets DISPLAY
#   private_runtime_dir    sets XDG_RUNTIME_DIR to a new directory, removed at exit
#   shots_folder NAME      sets $shots to a folder for a test's screenshots and logs (SHOTS_DIR
#                          if given, kept), removed at exit when the test passed; fail MESSAGE
#                          then ends the test, saying where they are
#   require_display [STATUS]
#                          ends the script with STATUS (77, which ctest counts as a skip,
#                          unless told) when there is no X display to run on
#   ensure_runtime_dir     keeps the session's XDG_RUNTIME_DIR; where there is none (as root on
#                          a bare machine) uses one of the user's own, kept for the next run

# Sourced a second time (by a library that needs it too), it keeps the handlers given so far.
declare -p exit_handlers >/dev/null 2>&1 || exit_handlers=()

run_exit_handlers() {
    exit_status=$?
    local i
    for ((i = ${#exit_handlers[@]} - 1; i >= 0; i--)); do
        eval "${exit_handlers[i]}" || true
    done
    exit "$exit_status"
}

at_exit() {
    exit_handlers+=("$1")
    trap run_exit_handlers EXIT
    # A signal ends the script through its exit handlers too.
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

start_xvfb() {
    local scratch pid
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/scatter-xvfb.XXXXXX")
    Xvfb -displayfd 4 -screen 0 "${1:-1024x768x24}" -nolisten tcp \
        4>"$scratch/display" >"$scratch/log" 2>&1 &
    pid=$!
    at_exit "kill $pid 2>/dev/null || true; rm -rf $(printf %q "$scratch")"
    # Xvfb writes its display number once it takes clients.
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        [ -s "$scratch/display" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$scratch/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$scratch/log" >&2
        return 1
    fi
    DISPLAY=":$(head -n 1 "$scratch/display")"
    export DISPLAY
}

require_display() {
    [ -z "${DISPLAY:-}" ] || return 0
    local status=${1:-77}
    # A skip is news on stdout, as ctest shows it; a failure says so on stderr.
    if [ "$status" = 77 ]; then
        echo "no X display: run it under scripts/with-xvfb.sh (./test.sh gives its tests one)"
    else
        echo "FAIL: no X display: run it under scripts/with-xvfb.sh" >&2
    fi
    exit "$status"
}

private_runtime_dir() {
    XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/scatter-runtime.XXXXXX")
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    at_exit "rm -rf $(printf %q "$XDG_RUNTIME_DIR")"
}

ensure_runtime_dir() {
    if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -w "$XDG_RUNTIME_DIR" ]; then
        return 0
    fi
    # $EUID and no mkdir for a folder that is there: ./run.sh passes here before the window
    # shows, and each command started is a millisecond or two.
    local own="${TMPDIR:-/tmp}/scatter-runtime-$EUID"
    [ -d "$own" ] || mkdir -p -m 700 "$own" 2>/dev/null || true
    # Only a directory of this user's, closed to everyone else, will do.
    if [ -d "$own" ] && [ ! -L "$own" ] && [ -O "$own" ] && [ "$(stat -c %a "$own")" = 700 ]; then
        export XDG_RUNTIME_DIR=$own
    else
        private_runtime_dir
    fi
}

shots_folder() {
    if [ -n "${SHOTS_DIR:-}" ]; then
        shots=$SHOTS_DIR
    else
        shots=$(mktemp -d "${TMPDIR:-/tmp}/scatter-$1-shots.XXXXXX")
        at_exit "[ \"\$exit_status\" = 0 ] && rm -rf $(printf %q "$shots")"
    fi
}

fail() {
    echo "FAIL: $*" >&2
    echo "the screenshots and the programs' output are in $shots" >&2
    exit 1
}
