#!/usr/bin/env bash
# editor-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder> [<describe_test_file>]
#
# The real editor in a private X server, driven by real input (xdotool): two questions with
# their variants typed in, the right ones ticked, number and title set in "Параметры", saved
# through the real file dialog by typing a path. With the checker program given, the saved file
# is read back with the model and compared. Then the real runner opens the file, one question is
# answered right and one wrong, and the result must read "1 из 2". Screenshots of the editor and
# of the parameters dialog go to the screenshot folder.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 <OrvikConstructor> <OrvikViewer> <screenshot folder> [<describe_test_file>]" >&2
    exit 2
fi
constructor=$(readlink -f "$1")
viewer=$(readlink -f "$2")
shots=$3
checker=${4:+$(readlink -f "$4")}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

work=$(mktemp -d)
mkdir -p "$shots" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
# Qt's file dialog keeps its history in the user's settings: keep them out of the way.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

editor_pid=
viewer_pid=
cleanup() {
    for pid in $editor_pid $viewer_pid; do kill "$pid" 2>/dev/null || true; done
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
start_xvfb
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/failure.png" 2>/dev/null || true
    exit 1
}

# wait_title <window> <regex>: until the window's caption matches.
wait_title() {
    local title
    for _ in $(seq 1 100); do
        title=$(xdotool getwindowname "$1" 2>/dev/null || true)
        [[ $title =~ $2 ]] && return 0
        sleep 0.1
    done
    fail "caption '$title' does not match '$2'"
}

# wait_closed <regex>: until no visible window has a matching caption.
wait_closed() {
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "a window '$1' is still open"
}

# Without a window manager a window gets the keyboard only when told to.
focus() {
    xdotool windowfocus --sync "$1"
}

# click <window> <x> <y> [clicks]: at a point of the window, laid out at 96 ppi.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1
    sleep 0.2
}

# type_into <text>: types into the focused edit box, which starts empty, and checks what it
# took through the clipboard. xdotool maps characters outside the keyboard layout onto spare
# keys one by one, and now and then the program reads a key before its new mapping: such a
# lost keystroke is typed again rather than failing the test.
type_into() {
    local got line first
    for _ in 1 2 3; do
        first=1
        while IFS= read -r line; do
            [ -n "$first" ] || xdotool key Return
            first=
            xdotool type --delay 60 "$line"
        done <<<"$1"
        xdotool key ctrl+a ctrl+c
        # The program may still be busy with the keys: give the copy a moment to arrive.
        for _ in $(seq 1 20); do
            got=$(xclip -o -selection clipboard 2>/dev/null || true)
            if [ "$got" = "$1" ]; then
                xdotool key ctrl+End
                return 0
            fi
            sleep 0.1
        done
        echo "typed '$1', the box took '$got': typing again" >&2
        xdotool key ctrl+a BackSpace
    done
    fail "could not type '$1'"
}

# The editor's controls, at 96 ppi: the question tool bar along the top, the answer tool bar
# below the memo, the list below that with rows 19 px high under its header.
btnQFile=(44 17)
btnQAdd=(132 17)
btnQParam=(468 17)
memo=(350 120)
btnAAdd=(44 241)
row() { echo 350 $((286 + 19 * $1)); }

# add_variant <row> <text>: "Добавить", then a double click on the new row and the input box.
add_variant() {
    click "$editor" "${btnAAdd[@]}"
    # shellcheck disable=SC2046
    click "$editor" $(row "$1") 2
    local box
    box=$(wait_for_window '^Ответы$')
    focus "$box"
    type_into "$2"
    xdotool key Return
    wait_closed '^Ответы$'
}

# tick <row>: select the row and tick it with Space.
tick() {
    # shellcheck disable=SC2046
    click "$editor" $(row "$1")
    xdotool key space
    sleep 0.2
}

echo "== the editor"
"$constructor" >"$work/editor.log" 2>&1 &
editor_pid=$!
editor=$(wait_for_window '^Orvik конструктор - $')
focus "$editor"

click "$editor" "${btnQAdd[@]}"
wait_title "$editor" '^Orvik конструктор -  \*$'
click "$editor" "${memo[@]}"
type_into 'Сколько будет 2 + 2?'
add_variant 0 'три'
add_variant 1 'четыре'
add_variant 2 'пять'
tick 1

click "$editor" "${btnQAdd[@]}"
click "$editor" "${memo[@]}"
type_into $'Назовите столицу\nРоссии'
add_variant 0 'Москва'
add_variant 1 'Казань'
tick 0

click "$editor" "${btnQParam[@]}"
parameters=$(wait_for_window '^Параметры$')
focus "$parameters"
# The dialog opens on the first option. Both random-order options off, so that the runner
# shows the file's order; then the number and the title.
xdotool key space Tab space Tab
type_into '5-Б'
xdotool key Tab
type_into 'Арифметика'
sleep 0.3
screenshot "$parameters" "$shots/editor-parameters.png"
xdotool key Return
wait_closed '^Параметры$'

file="$work/arifmetika.orvik"
focus "$editor"
xdotool key ctrl+s
save=$(wait_for_window '^Сохранить как$')
focus "$save"
# Typed without the extension: the dialog adds it.
xdotool type --delay 40 "$work/arifmetika"
xdotool key Return
wait_closed '^Сохранить как$'
wait_title "$editor" "^Orvik конструктор - $file\$"
[ -f "$file" ] || fail "$file was not written"
sleep 0.3
screenshot "$editor" "$shots/editor-main.png"

echo "== Save As onto the same file asks before replacing it"
focus "$editor"
xdotool key ctrl+shift+s
save=$(wait_for_window '^Сохранить как$')
focus "$save"
xdotool type --delay 40 "$file"
xdotool key Return
for _ in $(seq 1 50); do
    [ "$(xdotool search --onlyvisible --name '^Сохранить как$' | wc -l)" -ge 2 ] && break
    sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '^Сохранить как$' | wc -l)" -ge 2 ] ||
    fail "no question before replacing $file"
# "Нет" is the question's default; then the dialog is dismissed.
xdotool key Return
sleep 0.3
xdotool key Escape
wait_closed '^Сохранить как$'
wait_title "$editor" "^Orvik конструктор - $file\$"

if [ -n "$checker" ]; then
    echo "== the saved file, read with the model"
    expected="Number: 5-Б
Title: Арифметика
RandomUnits: 0
RandomVariants: 0
UnitCount: 2
Question 1: Сколько будет 2 + 2?
  [  ] три
  [xR] четыре
  [  ] пять
Question 2: Назовите столицу\\r\\nРоссии
  [xR] Москва
  [  ] Казань"
    actual=$("$checker" "$file")
    if [ "$actual" != "$expected" ]; then
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        fail "the saved file differs from what was entered"
    fi
else
    echo "(no checker given: the file is checked by the runner only)"
fi

echo "== \"Выход\" closes the saved editor without a question"
click "$editor" "${btnQFile[@]}"
xdotool key Up Return
for _ in $(seq 1 50); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$editor_pid" 2>/dev/null && fail "the editor is still running"
editor_pid=

echo "== the runner"
"$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
runner=$(wait_for_window '^Orvik - вопрос 0 из 0$')
focus "$runner"
xdotool key ctrl+o
open=$(wait_for_window '^Открыть$')
focus "$open"
xdotool type --delay 40 "$file"
xdotool key Return
wait_closed '^Открыть$'
wait_title "$runner" '^Orvik - вопрос 0 из 2$'

# The runner's buttons along the bottom and its answer boxes, at 96 ppi.
read -r width height < <(xdotool getwindowgeometry --shell "$runner" |
    awk -F= '/WIDTH/ {w = $2} /HEIGHT/ {h = $2} END {print w, h}')
next=($((width - 54)) $((height - 24)))
done_button=($((width / 2)) $((height - 24)))
box() { echo 20 $((195 + 17 * $1)); }

click "$runner" "${next[@]}"
wait_title "$runner" '^Orvik - вопрос 1 из 2$'
# shellcheck disable=SC2046
click "$runner" $(box 1) # "четыре": right
click "$runner" "${next[@]}"
wait_title "$runner" '^Orvik - вопрос 2 из 2$'
# shellcheck disable=SC2046
click "$runner" $(box 1) # "Казань": wrong
click "$runner" "${done_button[@]}"
confirm=$(wait_for_window '^Осторожно$')
focus "$confirm"
xdotool key Return
wait_closed '^Осторожно$'
focus "$runner"
click "$runner" $((width / 2)) 80
xdotool key ctrl+a ctrl+c
sleep 0.3
result=$(xclip -o -selection clipboard)
[[ $result == *"Ваш результат:"* && $result == *"1 из 2" ]] ||
    fail "the runner shows '$result', not the result 1 из 2"

echo "PASS: edited, saved, checked and answered: 1 из 2"
