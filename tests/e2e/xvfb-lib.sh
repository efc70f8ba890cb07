# Shared helpers for the end-to-end tests: a private X server, a window manager-free session,
# and waiting for windows. Source this file; it defines functions only.

# Starts Xvfb on a free display and exports DISPLAY; the server ends with the calling shell.
# Xvfb picks the display itself (-displayfd), so scripts running at the same time never share one.
start_xvfb() {
    local display_file display=
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
    for _ in $(seq 1 100); do
        [ -n "$display" ] || display=$(cat "$display_file")
        if [ -n "$display" ]; then
            export DISPLAY=":$display"
            if xdpyinfo >/dev/null 2>&1; then
                rm -f "$display_file"
                return 0
            fi
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$display_file"
    echo "Xvfb did not start" >&2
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
