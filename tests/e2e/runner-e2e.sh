#!/usr/bin/env bash
# runner-e2e.sh <OrvikViewer> <screenshot folder>: takes the sample test geografiya.orvik in the
# real program in a private X server, by keyboard only: opens it through the file dialog, ticks
# answers (five questions right, the sixth not), asks for the result and confirms it, and checks
# the captions and the result text (copied from the memo to the clipboard). Screenshots of the
# title page, a question page and the result go to the screenshot folder.
set -euo pipefail
viewer=$(realpath "${1:?usage: runner-e2e.sh <OrvikViewer> <screenshot folder>}")
shots=${2:?usage: runner-e2e.sh <OrvikViewer> <screenshot folder>}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb-lib.sh"

mkdir -p "$shots"
shots=$(realpath "$shots")
# The program reads its sample from a scratch copy; the file dialog opens in the working folder.
work=$(mktemp -d)
cp "$here/../../examples/geografiya.orvik" "$work/"
cd "$work"

start_xvfb
"$viewer" &
viewer_pid=$!
cleanup() {
    kill "$viewer_pid" 2>/dev/null || true
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_caption <text>: the main window's caption becomes exactly <text> within 10 s.
expect_caption() {
    local name=
    for _ in $(seq 1 100); do
        name=$(xdotool getwindowname "$main_window" 2>/dev/null || true)
        [ "$name" = "$1" ] && return 0
        sleep 0.1
    done
    fail "caption is '$name', expected '$1'"
}

# keys <key>...: key presses to the focused window, one after the other.
keys() {
    xdotool key --delay 60 "$@"
    sleep 0.2
}

# tab <n>: n presses of Tab.
tab() {
    local n=$1
    [ "$n" -gt 0 ] || return 0
    keys $(printf 'Tab %.0s' $(seq 1 "$n"))
}

main_window=$(wait_for_window '^Orvik - ') || fail "the window did not appear"
expect_caption "Orvik - вопрос 0 из 0"
# Without a window manager the window gets the keyboard only when asked.
xdotool windowfocus --sync "$main_window"

keys ctrl+o
dialog=$(wait_for_window '^Открыть$') || fail "Ctrl+O opened no file dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 40 "geografiya"
keys Return
expect_caption "Orvik - вопрос 0 из 6"
xdotool windowfocus --sync "$main_window"
sleep 0.5
screenshot "$main_window" "$shots/runner-title.png"

# The title page: the memo has the focus; Tab goes to "Результат", then to "Следующий".
tab 2
keys space
expect_caption "Orvik - вопрос 1 из 6"

# answer <variant count> <is last page> <variants to tick, 0-based, ascending>...: from
# "Следующий", Tab goes to the memo and on through the answer boxes; Space ticks the focused
# box; Tab past the last box comes to "Предыдущий", "Результат" and "Следующий". The last page
# has no "Следующий": the focus has moved on from it to the memo, and ends on "Результат".
answer() {
    local count=$1 last=$2 at=-1 k
    shift 2
    [ "$last" = yes ] || tab 1
    for k in "$@"; do
        tab $((k - at))
        keys space
        at=$k
    done
    tab $((count - 1 - at))
    if [ "$last" = no ]; then
        tab 3
    else
        tab 2
    fi
}

# The sample's right answers: 1: 2; 2: 1, 3, 4; 3: 2; 4: 1, 2, 4; 5: 1; 6: 1, 3, 4.
answer 4 no 1
keys space
expect_caption "Orvik - вопрос 2 из 6"
answer 5 no 0 2 3
sleep 0.3
screenshot "$main_window" "$shots/runner-question.png"
keys space
expect_caption "Orvik - вопрос 3 из 6"
answer 3 no 1
keys space
expect_caption "Orvik - вопрос 4 из 6"
answer 4 no 0 1 3
keys space
expect_caption "Orvik - вопрос 5 из 6"
answer 4 no 0
keys space
expect_caption "Orvik - вопрос 6 из 6"
# Only one of the three right answers: this question counts as wrong.
answer 5 yes 0

# "Результат", then Yes (the default button) in the confirmation.
keys space
question=$(wait_for_window '^Осторожно$') || fail "no confirmation before the result"
xdotool windowfocus --sync "$question"
keys Return
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Осторожно$' >/dev/null 2>&1 || break
    sleep 0.1
done
expect_caption "Orvik - вопрос 6 из 6"
xdotool windowfocus --sync "$main_window"
sleep 0.5
screenshot "$main_window" "$shots/runner-result.png"

# The focus is back in the memo (the buttons are gone): copy its text.
keys ctrl+a ctrl+c
result=$(xclip -selection clipboard -o)
expected=$(printf '\n\n\nВаш результат:\n\n5 из 6')
[ "$result" = "$expected" ] || fail "the memo shows '$result', expected '$expected'"

keys ctrl+o
question=$(wait_for_window '^Осторожно$') || fail "opening another test asked nothing"
xdotool windowfocus --sync "$question"
keys Escape
echo "runner e2e passed; screenshots in $shots"
