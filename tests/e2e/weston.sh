# Sourced by the scripts that need a Wayland compositor of their own.
# start_weston SOCKET: starts a headless Weston on XDG_RUNTIME_DIR/SOCKET and waits for the
# socket; weston then holds its process id.
start_weston() {
    weston --backend=headless-backend.so --socket="$1" --idle-time=0 \
        >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
    weston=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$1" ] && return 0
        sleep 0.1
    done
    cat "$XDG_RUNTIME_DIR/weston.log" >&2
    return 1
}
