#!/usr/bin/env bash
# runner-e2e.sh <OrvikViewer> <screenshot folder>: takes the sample test geografiya.orvik in the
# real program in a private X server, by keyboard only: opens it through the file dialog, ticks
# answers (five questions right, the sixth not), keeps the test when Enter answers the exit
# question, asks for the result and confirms it, and checks
# the captions and the result text (copied from the memo to the clipboard). Screenshots of the
# title page, a question page and the result go to the screenshot folder. The program must leave
# the user's folders empty.
set -euo pipefail
viewer=$(realpath "${1:?usage: runner-e2e.sh <OrvikViewer> <screenshot folder>}")
shots=${2:?usage: runner-e2e.sh <OrvikViewer> <screenshot folder>}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
# The program reads its sample from a scratch copy; the file dialog opens in the working folder.
work_on_sample

start_xvfb
start_program "$viewer"
viewer_pid=$PROGRAM_PID

main_window=$(wait_for_window '^Orvik - ')
wait_caption "$main_window" "Orvik - вопрос 0 из 0"
focus "$main_window"

keys ctrl+o
dialog=$(wait_for_window '^Открыть$')
focus "$dialog"
type_latin "geografiya"
keys Return
wait_caption "$main_window" "Orvik - вопрос 0 из 6"
wait_window_gone '^Открыть$'
focus "$main_window"
screenshot "$main_window" "$E2E_SHOTS/runner-title.png"

# "Тест" → "Выход" with the test under way asks first, and Enter answers the default "Нет": the
# test stays as it was.
open_menu "$main_window" 20 10
keys Up Return
question=$(wait_for_window '^Осторожно$')
focus "$question"
keys Return
wait_window_gone '^Осторожно$'
kill -0 "$viewer_pid" || fail "Enter on the exit question ended the program"
wait_caption "$main_window" "Orvik - вопрос 0 из 6"
focus "$main_window"

# tab <n>: n presses of Tab.
tab() {
    local n=$1
    [ "$n" -gt 0 ] || return 0
    # shellcheck disable=SC2046
    keys $(printf 'Tab %.0s' $(seq 1 "$n"))
}

# The title page: the memo has the focus; Tab goes to "Результат", then to "Следующий".
tab 2
keys space
wait_caption "$main_window" "Orvik - вопрос 1 из 6"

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
wait_caption "$main_window" "Orvik - вопрос 2 из 6"
answer 5 no 0 2 3
screenshot "$main_window" "$E2E_SHOTS/runner-question.png"
keys space
wait_caption "$main_window" "Orvik - вопрос 3 из 6"
answer 3 no 1
keys space
wait_caption "$main_window" "Orvik - вопрос 4 из 6"
answer 4 no 0 1 3
keys space
wait_caption "$main_window" "Orvik - вопрос 5 из 6"
answer 4 no 0
keys space
wait_caption "$main_window" "Orvik - вопрос 6 из 6"
# Only one of the three right answers: this question counts as wrong.
answer 5 yes 0

# "Результат", then Yes (the default button) in the confirmation.
keys space
question=$(wait_for_window '^Осторожно$')
focus "$question"
keys Return
wait_window_gone '^Осторожно$'
wait_caption "$main_window" "Orvik - вопрос 6 из 6"
focus "$main_window"

# The focus is back in the memo (the buttons are gone): copy its text.
keys ctrl+a ctrl+c
wait_clipboard "$(printf '\n\n\nВаш результат:\n\n5 из 6')"
# The copy shows that the result is on screen; without the selection it is as the student sees it.
keys ctrl+Home
screenshot "$main_window" "$E2E_SHOTS/runner-result.png"

keys ctrl+o
question=$(wait_for_window '^Осторожно$')
focus "$question"
keys Escape
wait_window_gone '^Осторожно$'
wait_caption "$main_window" "Orvik - вопрос 6 из 6"

# "Тест" → "Выход" (the last item) ends the program after the result without a question.
open_menu "$main_window" 20 10
keys Up Return
wait_program_ended "$viewer_pid"
expect_user_folders_empty
echo "runner e2e passed; screenshots in $E2E_SHOTS"
