# Shared helpers for the end-to-end tests: a private X server, a window manager-free session,
# and waiting for windows. Source this file; it defines functions only.

# Starts Xvfb on a free display and exports DISPLAY; the server ends with the calling shell.
start_xvfb() {
    local n
    for n in $(seq 90 140); do
        if ! [ -e "/tmp/.X11-unix/X$n" ] && ! [ -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            XVFB_PID=$!
            export DISPLAY=":$n"
            trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
            for _ in $(seq 1 100); do
                xdpyinfo >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            echo "Xvfb did not start on :$n" >&2
            return 1
        fi
    done
    echo "no free X display" >&2
    return 1
}

# wait_for_window <name regex> [seconds]: prints the id of the first visible window whose
# title matches.
wait_for_window() {
    local pattern=$1 seconds=${2:-20} id
    for _ in $(seq 1 $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window matching '$pattern' within ${seconds}s" >&2
    return 1
}

# screenshot <window id> <file.png>
screenshot() {
    import -window "$1" "$2"
}
