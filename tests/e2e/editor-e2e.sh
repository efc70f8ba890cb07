#!/usr/bin/env bash
# editor-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder> [<describe_test_file>]
#
# The real editor in a private X server, driven by real input (xdotool): two questions with
# their variants typed in, the right ones ticked, a double click below the last variant (which
# opens the selected one), number and title set in "Параметры", saved through the real file
# dialog by typing a path. With the checker program given, the saved file is read back with the
# model and compared. Then the real runner opens the file, one question is
# answered right and one wrong, and the result must read "1 из 2". Screenshots of the editor and
# of the parameters dialog go to the screenshot folder. Neither program may write into the
# user's folders.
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

begin_story "$shots"
work="$E2E_WORK"
start_xvfb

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
    keys Return
    wait_window_gone '^Ответы$'
}

# tick <row>: select the row and tick it with Space.
tick() {
    # shellcheck disable=SC2046
    click "$editor" $(row "$1")
    focus "$editor"
    keys space
}

echo "== the editor"
start_program "$constructor"
editor_pid=$PROGRAM_PID
editor=$(wait_for_window '^Orvik конструктор - $')
focus "$editor"

click "$editor" "${btnQAdd[@]}"
wait_caption "$editor" 'Orvik конструктор -  *'
click "$editor" "${memo[@]}"
focus "$editor"
type_into 'Сколько будет 2 + 2?'
add_variant 0 'три'
add_variant 1 'четыре'
add_variant 2 'пять'
tick 1

echo "== a double click below the last variant edits the selected one"
# shellcheck disable=SC2046
click "$editor" $(row 5) 2
box=$(wait_for_window '^Ответы$')
focus "$box"
keys ctrl+a ctrl+c
wait_clipboard 'четыре'
keys Escape
wait_window_gone '^Ответы$'

click "$editor" "${btnQAdd[@]}"
click "$editor" "${memo[@]}"
focus "$editor"
type_into $'Назовите столицу\nРоссии'
add_variant 0 'Москва'
add_variant 1 'Казань'
tick 0

click "$editor" "${btnQParam[@]}"
parameters=$(wait_for_window '^Параметры$')
focus "$parameters"
# The dialog opens on the first option. Both random-order options off, so that the runner
# shows the file's order; then the number and the title.
keys space Tab space Tab
type_into '5-Б'
keys Tab
type_into 'Арифметика'
screenshot "$parameters" "$E2E_SHOTS/editor-parameters.png"
keys Return
wait_window_gone '^Параметры$'

file="$work/arifmetika.orvik"
focus "$editor"
keys ctrl+s
save=$(wait_for_window '^Сохранить как$')
focus "$save"
# Typed without the extension: the dialog adds it.
type_latin "$work/arifmetika"
keys Return
wait_window_gone '^Сохранить как$'
wait_caption "$editor" "Orvik конструктор - $file"
[ -f "$file" ] || fail "$file was not written"
screenshot "$editor" "$E2E_SHOTS/editor-main.png"

echo "== Save As onto the same file asks before replacing it"
focus "$editor"
keys ctrl+shift+s
save=$(wait_for_window '^Сохранить как$')
focus "$save"
type_latin "$file"
keys Return
# The question before replacing has the dialog's caption too: it is the other window.
question=$(wait_for_window '^Сохранить как$' "$save")
focus "$question"
# "Нет" is the question's default; then the dialog is dismissed.
keys Return
wait_window_closed "$question"
wait_window_count '^Сохранить как$' 1
focus "$save"
keys Escape
wait_window_gone '^Сохранить как$'
wait_caption "$editor" "Orvik конструктор - $file"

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
open_menu "$editor" "${btnQFile[@]}"
keys Up Return
wait_program_ended "$editor_pid"

echo "== the runner"
start_program "$viewer"
viewer_pid=$PROGRAM_PID
runner=$(wait_for_window '^Orvik - вопрос 0 из 0$')
focus "$runner"
keys ctrl+o
open=$(wait_for_window '^Открыть$')
focus "$open"
type_latin "$file"
keys Return
wait_window_gone '^Открыть$'
wait_caption "$runner" 'Orvik - вопрос 0 из 2'

# The runner's buttons along the bottom and its answer boxes, at 96 ppi.
read -r width height < <(xdotool getwindowgeometry --shell "$runner" |
    awk -F= '/WIDTH/ {w = $2} /HEIGHT/ {h = $2} END {print w, h}')
next=($((width - 54)) $((height - 24)))
done_button=($((width / 2)) $((height - 24)))
box() { echo 20 $((195 + 17 * $1)); }

click "$runner" "${next[@]}"
wait_caption "$runner" 'Orvik - вопрос 1 из 2'
# shellcheck disable=SC2046
click "$runner" $(box 1) # "четыре": right
click "$runner" "${next[@]}"
wait_caption "$runner" 'Orvik - вопрос 2 из 2'
# shellcheck disable=SC2046
click "$runner" $(box 1) # "Казань": wrong
click "$runner" "${done_button[@]}"
confirm=$(wait_for_window '^Осторожно$')
focus "$confirm"
keys Return
wait_window_gone '^Осторожно$'
focus "$runner"
click "$runner" $((width / 2)) 80
keys ctrl+a ctrl+c
wait_clipboard "$(printf '\n\n\nВаш результат:\n\n1 из 2')"

# "Тест" → "Выход" (the last item) ends the runner after the result without a question.
open_menu "$runner" 20 10
keys Up Return
wait_program_ended "$viewer_pid"
expect_user_folders_empty

echo "PASS: edited, saved, checked and answered: 1 из 2"
