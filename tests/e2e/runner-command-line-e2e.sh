#!/usr/bin/env bash
# runner-command-line-e2e.sh <OrvikViewer> <screenshot folder>: the real runner in a private X
# server, started with a file argument: a test file starts it on the test's title page; a missing
# file shows the failed-open message over the start-up page, which stays once it is answered
# from the keyboard; wrong command lines end with status 2. A screenshot of the title page goes
# to the screenshot folder.
set -euo pipefail
viewer=$(realpath "${1:?usage: runner-command-line-e2e.sh <OrvikViewer> <screenshot folder>}")
shots=${2:?usage: runner-command-line-e2e.sh <OrvikViewer> <screenshot folder>}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb-lib.sh"
source "$here/command-line-lib.sh"

mkdir -p "$shots"
shots=$(realpath "$shots")
work=$(mktemp -d)
# A name with a space and Cyrillic letters, as teachers name their files.
cp "$here/../../examples/geografiya.orvik" "$work/География 7.orvik"
cd "$work"

viewer_pid=
cleanup() {
    [ -z "$viewer_pid" ] || kill "$viewer_pid" 2>/dev/null || true
    kill "${XVFB_PID:-}" 2>/dev/null || true
    rm -rf "$work"
}
start_xvfb
trap cleanup EXIT

check_wrong_command_lines "$viewer" Orvik

# A relative name, from the working folder, as a terminal user types it.
"$viewer" "География 7.orvik" &
viewer_pid=$!
window=$(wait_for_window '^Orvik - ') || fail "the window did not appear"
wait_for_caption "$window" "Orvik - вопрос 0 из 6"
sleep 0.3
screenshot "$window" "$shots/runner-command-line.png"
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true

"$viewer" "$work/нет такого.orvik" &
viewer_pid=$!
message=$(wait_for_window '^Ошибка!$') || fail "no message for a missing file"
xdotool windowfocus --sync "$message"
xdotool key Return
window=$(wait_for_window '^Orvik - ') || fail "the window did not appear"
wait_for_caption "$window" "Orvik - вопрос 0 из 0"
kill -0 "$viewer_pid" || fail "the runner ended after the message"
echo "runner command line: passed"
