# shellcheck shell=bash
# The real-window library of the end-to-end tests: a private X server whose keyboard map holds
# every letter typed, one exit trap that runs the clean-ups scripts register, a user's folders
# that must stay empty, and waits for what can be seen (a caption, a window by its id, its
# disappearance, a menu, the clipboard, the keyboard focus) in place of fixed pauses. Keys go to
# a window only once it has the keyboard. Source it: it defines functions and sets the exit
# trap, nothing else.

# Seconds between two looks, and how long a wait lasts before the test fails.
E2E_POLL=0.05
E2E_TIMEOUT=${E2E_TIMEOUT:-20}
# Where fail() leaves a screenshot of the whole screen; a script sets it to its screenshot folder.
E2E_SHOTS=${E2E_SHOTS:-}
# What the last look of a wait saw, for the failure message.
E2E_SEEN=

# The exit trap is this library's: scripts register clean-ups with at_exit, never a trap.
e2e_cleanups=()
# at_exit <command> [arguments...]: runs at exit, the last registered first.
at_exit() {
    e2e_cleanups+=("$(printf '%q ' "$@")")
}
e2e_run_cleanups() {
    local k
    for ((k = ${#e2e_cleanups[@]} - 1; k >= 0; k--)); do
        eval "${e2e_cleanups[k]}" || true
    done
}
trap e2e_run_cleanups EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_SHOTS" ] && [ -n "${DISPLAY:-}" ]; then
        import -window root "$E2E_SHOTS/failure.png" 2>/dev/null || true
    fi
    exit 1
}

# wait_until <what is awaited> <command> [arguments...]: runs the command until it succeeds,
# once every poll interval; fails the test with the description (and what was last seen) when
# it never does.
wait_until() {
    local what=$1
    shift
    E2E_SEEN=
    poll "$@" && return 0
    [ -z "$E2E_SEEN" ] || what="$what (last seen: '$E2E_SEEN')"
    fail "$what: not within ${E2E_TIMEOUT} s"
}

# poll <command> [arguments...]: as wait_until, but a timeout is only a false result.
poll() {
    local k polls
    polls=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
    for ((k = polls; k > 0; k--)); do
        "$@" && return 0
        sleep "$E2E_POLL"
    done
    return 1
}

kill_quietly() {
    kill "$@" 2>/dev/null || true
}

# make_work_folder: a scratch folder in E2E_WORK, removed at exit.
make_work_folder() {
    E2E_WORK=$(mktemp -d)
    at_exit rm -rf "$E2E_WORK"
}

# begin_story <screenshot folder>: what every story starts with: the screenshot folder, a scratch
# working folder removed at exit, and empty folders as the user's home and XDG folders.
begin_story() {
    mkdir -p "$1"
    E2E_SHOTS=$(realpath "$1")
    make_work_folder
    isolate_user_folders
}

# work_on_sample [name]: a scratch copy of the sample test geografiya.orvik (under name, if
# given) in "$E2E_WORK/tests", which becomes the working folder, where the file dialogs open.
work_on_sample() {
    mkdir -p "$E2E_WORK/tests"
    cp "$(dirname "${BASH_SOURCE[0]}")/../../examples/geografiya.orvik" \
        "$E2E_WORK/tests/${1:-geografiya.orvik}"
    cd "$E2E_WORK/tests"
}

# start_session_bus: a private D-Bus session bus for the programs, as a desktop session has one,
# stopped at exit. Without a bus Qt's accessibility bridge asks libdbus for one, and where
# dbus-x11 is installed libdbus autolaunches a bus that writes ~/.dbus; a bus named by the
# caller's DBUS_SESSION_BUS_ADDRESS is not this test's to use either.
start_session_bus() {
    local folder
    folder=$(mktemp -d)
    at_exit rm -rf "$folder"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$folder/bus" \
        --print-address=3 3>"$folder/address" >/dev/null 2>&1 &
    E2E_BUS_PID=$!
    at_exit kill_quietly "$E2E_BUS_PID"
    E2E_BUS_ADDRESS_FILE="$folder/address"
    wait_until "the session bus to start" e2e_session_bus_ready
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_BUS_ADDRESS_FILE")
    export DBUS_SESSION_BUS_ADDRESS
}
e2e_session_bus_ready() {
    [ -s "$E2E_BUS_ADDRESS_FILE" ]
}

# start_xvfb: starts Xvfb on a free display, exports DISPLAY, and stops the server at exit; the
# programs get a session bus of their own (start_session_bus).
# Xvfb picks the display itself (-displayfd), so scripts running at the same time never share one.
# Without -noreset the server starts afresh whenever its last client leaves (between two
# programs, after a look with xdotool): a program connecting then is refused, and the keyboard
# map below is lost.
start_xvfb() {
    E2E_DISPLAY_FILE=$(mktemp)
    at_exit rm -f "$E2E_DISPLAY_FILE"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_DISPLAY_FILE" \
        >/dev/null 2>&1 &
    XVFB_PID=$!
    at_exit kill_quietly "$XVFB_PID"
    wait_until "Xvfb to start" e2e_xvfb_ready
    DISPLAY=":$(cat "$E2E_DISPLAY_FILE")"
    export DISPLAY
    e2e_load_keyboard_map
    start_session_bus
}
e2e_xvfb_ready() {
    local display
    display=$(cat "$E2E_DISPLAY_FILE")
    [ -n "$display" ] && DISPLAY=":$display" xdpyinfo >/dev/null 2>&1
}

# e2e_load_keyboard_map: the US layout with a Russian second group, before any program starts.
# xdotool types a character missing from the map by rebinding a spare key for it, and a program
# that reads the key before its new binding takes another character or none; with every letter
# the tests type on the map, xdotool only presses keys (switching the group for Cyrillic).
e2e_load_keyboard_map() {
    setxkbmap -layout us,ru -option '' || fail "setxkbmap could not load the us,ru layout"
    local map
    map=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null)
    [[ "$map" == *Cyrillic_ef* ]] || fail "the keyboard map has no Russian group"
}

# start_program <command> [arguments...]: starts a program in the background, its process id in
# PROGRAM_PID; it is stopped at exit if it still runs.
start_program() {
    "$@" &
    PROGRAM_PID=$!
    at_exit kill_quietly "$PROGRAM_PID"
}

# wait_program_ended <pid>: until the process has ended.
wait_program_ended() {
    wait_until "process $1 to end" e2e_program_ended "$1"
}
e2e_program_ended() {
    ! kill -0 "$1" 2>/dev/null
}

# isolate_user_folders: HOME and every XDG_*_HOME become fresh empty folders under E2E_WORK,
# which expect_user_folders_empty checks at the end: the programs keep no settings, history or
# cache of their own. The runtime folder is separate and not checked (sockets live there).
isolate_user_folders() {
    local user="$E2E_WORK/user"
    mkdir -p "$user/home" "$user/config" "$user/data" "$user/cache" "$user/state" "$user/runtime"
    chmod 700 "$user/runtime"
    export HOME="$user/home" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" \
        XDG_CACHE_HOME="$user/cache" XDG_STATE_HOME="$user/state" XDG_RUNTIME_DIR="$user/runtime"
}

# expect_user_folders_empty: nothing was written into the user's folders, except the cache that
# the font library (fontconfig) keeps for itself in $XDG_CACHE_HOME/fontconfig.
expect_user_folders_empty() {
    local written
    written=$(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" \
        "$XDG_STATE_HOME" -mindepth 1 \
        -not -path "$XDG_CACHE_HOME/fontconfig" -not -path "$XDG_CACHE_HOME/fontconfig/*" |
        sort)
    [ -z "$written" ] || fail "written into the user's folders:
$written"
}

# wait_for_window <name regex> [<window id>...]: prints the id of the first visible window whose
# caption matches and that is none of the given ones (a dialog and the message that follows it
# may share a caption).
wait_for_window() {
    wait_until "a window '$1'" e2e_window_shown "$@"
    echo "$E2E_SEEN"
}
e2e_window_shown() {
    local pattern=$1 id
    shift
    E2E_SEEN=
    for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true); do
        [[ " $* " == *" $id "* ]] || {
            E2E_SEEN=$id
            return 0
        }
    done
    return 1
}

# wait_window_closed <window>: until that window (by its id, not its caption) is no longer shown.
wait_window_closed() {
    wait_until "window $1 to close" e2e_window_closed "$1"
}
e2e_window_closed() {
    ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"
}

# count_windows <name regex>: how many visible windows have a matching caption.
count_windows() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | wc -l
}

# wait_window_count <name regex> <count>: until exactly that many such windows are visible.
wait_window_count() {
    wait_until "$2 windows '$1'" e2e_window_count_is "$1" "$2"
}
e2e_window_count_is() {
    E2E_SEEN="$(count_windows "$1") windows"
    [ "$E2E_SEEN" = "$2 windows" ]
}

# wait_window_gone <name regex>: until no visible window has a matching caption.
wait_window_gone() {
    wait_window_count "$1" 0
}

# wait_caption <window> <text>: until the window's caption is exactly the text.
wait_caption() {
    wait_until "the caption '$2'" e2e_caption_is "$1" "$2"
}
e2e_caption_is() {
    E2E_SEEN=$(xdotool getwindowname "$1" 2>/dev/null || true)
    [ "$E2E_SEEN" = "$2" ]
}

# focus <window>: gives the window the keyboard (without a window manager nothing else does)
# and waits until the X server reports it focused.
focus() {
    xdotool windowfocus --sync "$1"
    wait_until "the keyboard focus in window $1" e2e_window_focused "$1"
}
e2e_window_focused() {
    E2E_SEEN=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$E2E_SEEN" = "$1" ]
}

# keys <key>...: key presses to the focused window, in order.
keys() {
    e2e_press key "$@"
}

# e2e_press <xdotool command> <arguments>...: xdotool key or type, failing the test when xdotool
# had to rebind a key for a character missing from the keyboard map: that keystroke may be lost.
e2e_press() {
    local out
    out=$(DEBUG=1 xdotool "$@" 2>&1) || fail "xdotool $*: $out"
    [[ "$out" != *"Mapping sym"* ]] ||
        fail "xdotool $*: a character is not on the keyboard map (see e2e_load_keyboard_map)"
}

# click <window> <x> <y> [clicks]: real presses and releases at a point of the window; two
# clicks make a double click.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 40 1
}

# open_menu <window> <x> <y>: a click on the menu's button, with the keyboard in the window, and
# a wait until the menu is shown, so that the keys that follow go to the menu and not to the
# window behind it. A menu is a window of the same program, transient for the window, that takes
# no focus. Right after a dialog closes the program now and then takes a click and opens
# nothing (nothing else is shown then): the button is clicked again, three times at most.
open_menu() {
    local pid before attempt
    pid=$(xdotool getwindowpid "$1")
    focus "$1"
    for attempt in 1 2 3; do
        before=$(e2e_windows_of "$pid")
        click "$1" "$2" "$3"
        E2E_TIMEOUT=3 poll e2e_menu_of "$1" "$pid" "$before" && return 0
        echo "no menu after a click at $2,$3 in window $1 (attempt $attempt): clicking again" >&2
    done
    fail "no menu opened by a click at $2,$3 in window $1"
}
e2e_windows_of() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort || true
}
# e2e_menu_of <window> <pid> <windows before>: a new window of the program, transient for it.
e2e_menu_of() {
    local id owner
    for id in $(comm -13 <(echo "$3") <(e2e_windows_of "$2")); do
        owner=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
        [ -n "$owner" ] && [ $((owner)) -eq "$1" ] && return 0
    done
    return 1
}

# wait_clipboard <text>: until the clipboard holds exactly the text.
wait_clipboard() {
    wait_until "the clipboard to hold '$1'" e2e_clipboard_is "$1"
}
e2e_clipboard_is() {
    E2E_SEEN=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$E2E_SEEN" = "$1" ]
}

# type_latin <text>: types text whose every character is on the US layout (a path, say).
type_latin() {
    e2e_press type "$1"
}

# type_into <text>: types into the focused edit box, which starts empty (line breaks as Return),
# checks through the clipboard that it took every character, and leaves the cursor after the
# text. Every letter is on the keyboard map (start_xvfb), so none is lost or needs typing again.
type_into() {
    local text=$1 line first=1
    while IFS= read -r line; do
        [ -n "$first" ] || keys Return
        first=
        e2e_press type "$line"
    done <<<"$text"
    keys ctrl+a ctrl+c
    wait_clipboard "$text"
    keys End
}

# screenshot <window> <file.png>: once three captures in a row are the same, so that the window
# has taken every key sent and finished painting.
screenshot() {
    E2E_CAPTURE="$2.capture.ppm"
    E2E_SAME=0
    import -window "$1" "ppm:$E2E_CAPTURE"
    wait_until "window $1 to finish painting" e2e_window_settled "$1"
    convert "$E2E_CAPTURE" "$2"
    rm -f "$E2E_CAPTURE"
}
e2e_window_settled() {
    import -window "$1" "ppm:$E2E_CAPTURE.next"
    if cmp -s "$E2E_CAPTURE" "$E2E_CAPTURE.next"; then
        E2E_SAME=$((E2E_SAME + 1))
    else
        E2E_SAME=0
    fi
    mv "$E2E_CAPTURE.next" "$E2E_CAPTURE"
    [ "$E2E_SAME" -ge 2 ]
}
