#!/usr/bin/env bash
# editor-command-line-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder> [checker]: the
# real editor in a private X server, started with a file argument: a test file starts it on the
# test's first question under the file's name; a missing file shows the failed-open message and
# leaves the start-up state once it is answered from the keyboard; wrong command lines end with
# status 2. (The runner and the checker are not needed here; the arguments are those of every
# editor-*.sh.)
set -euo pipefail
constructor=$(realpath "${1:?usage: editor-command-line-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>}")
shots=${3:?usage: editor-command-line-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb-lib.sh"
source "$here/command-line-lib.sh"

mkdir -p "$shots"
shots=$(realpath "$shots")
work=$(mktemp -d)
cp "$here/../../examples/geografiya.orvik" "$work/География 7.orvik"
cd "$work"

editor_pid=
cleanup() {
    [ -z "$editor_pid" ] || kill "$editor_pid" 2>/dev/null || true
    kill "${XVFB_PID:-}" 2>/dev/null || true
    rm -rf "$work"
}
start_xvfb
trap cleanup EXIT

check_wrong_command_lines "$constructor" "Orvik конструктор"

"$constructor" "География 7.orvik" &
editor_pid=$!
window=$(wait_for_window '^Orvik конструктор') || fail "the window did not appear"
wait_for_caption "$window" "Orvik конструктор - $work/География 7.orvik"
sleep 0.3
screenshot "$window" "$shots/editor-command-line.png"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true

"$constructor" "$work/нет такого.orvik" &
editor_pid=$!
message=$(wait_for_window '^Ошибка!$') || fail "no message for a missing file"
xdotool windowfocus --sync "$message"
xdotool key Return
window=$(wait_for_window '^Orvik конструктор') || fail "the window did not appear"
wait_for_caption "$window" "Orvik конструктор - "
kill -0 "$editor_pid" || fail "the editor ended after the message"
echo "editor command line: passed"
