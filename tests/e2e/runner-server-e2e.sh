#!/usr/bin/env bash
# runner-server-e2e.sh <OrvikViewer> <screenshot folder>: run by tests/server/with-server.sh. The
# sample test geografiya.orvik taken in the real program in a private X server by keyboard only,
# with --results-service orvik-submit and no results folder: the name typed on the title page and
# the result confirmed, the attempt then on the server with every answer. A second attempt with
# the server stopped: the message says why, and "Повторить" (the default) sends it once the
# server is back. A service name that could add connection keywords is a usage error. A
# screenshot of the message goes to the screenshot folder. The user's folders stay empty.
set -euo pipefail
usage="usage: runner-server-e2e.sh <OrvikViewer> <screenshot folder>"
viewer=$(realpath "${1:?$usage}")
shots=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"
[ -n "${ORVIK_TEST_PG_CTL:-}" ] || fail "ORVIK_TEST_PG_CTL is not set: run under with-server.sh"

begin_story "$shots"
work_on_sample

# server_count <sql>: one number, as the server's superuser sees it.
server_count() {
    "$ORVIK_TEST_PG_ADMIN" -tA -c "$1"
}
attempts="SELECT count(*) FROM orvik.attempts WHERE student_name = 'Петров Пётр'"
answers="SELECT count(*) FROM orvik.answers JOIN orvik.attempts USING (attempt)
         WHERE student_name = 'Петров Пётр'"

start_xvfb
status=0
timeout "$E2E_TIMEOUT" "$viewer" --results-service 'orvik-submit host=elsewhere' \
    geografiya.orvik 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a service name with a space ended with $status, not 2"

start_program "$viewer" --results-service orvik-submit geografiya.orvik
viewer_pid=$PROGRAM_PID
main_window=$(wait_for_window '^Orvik - ')
wait_caption "$main_window" "Orvik - вопрос 0 из 6"
focus "$main_window"

# result: from the name field of the title page, Tab to the class and to "Результат", which is
# confirmed.
result() {
    keys Tab Tab space
    local question
    question=$(wait_for_window '^Осторожно$')
    focus "$question"
    keys Return
    wait_window_gone '^Осторожно$'
}

# wait_memo <text>: until the memo, copied whole, holds the text. The busy box shown while the
# attempt is sent may come and go after the question has gone, taking the keyboard with it, so
# the keyboard is given back to the window before every copy.
wait_memo() {
    wait_until "the memo to hold '$1'" memo_is "$1"
}
memo_is() {
    xdotool windowfocus --sync "$main_window" 2>/dev/null || return 1
    keys ctrl+a ctrl+c
    e2e_clipboard_is "$1"
}
saved=$(printf '\n\n\nВаш результат:\n\n0 из 6\nРезультат сохранён.')

type_into "Петров Пётр"
result
wait_memo "$saved"
[ "$(server_count "$attempts")" = 1 ] || fail "the attempt is not on the server"
[ "$(server_count "$answers")" = 6 ] || fail "not every answer is on the server"

# "Тест" → "Заново", confirmed ("Да", a Tab back from the default "Нет"); the name stays, and the
# server is stopped.
open_menu "$main_window" 20 10
keys Down Return
question=$(wait_for_window '^Осторожно$')
focus "$question"
keys shift+Tab space
wait_window_gone '^Осторожно$'
wait_caption "$main_window" "Orvik - вопрос 0 из 6"
"$ORVIK_TEST_PG_CTL" stop -m fast >/dev/null
focus "$main_window"
result
error=$(wait_for_window '^Ошибка!$')
screenshot "$error" "$E2E_SHOTS/runner-server-down.png"
[ "$(server_count "$attempts" 2>/dev/null || echo down)" = down ] || fail "the server still runs"
"$ORVIK_TEST_PG_CTL" start >/dev/null
focus "$error"
keys Return
wait_window_gone '^Ошибка!$'
wait_memo "$saved"
[ "$(server_count "$attempts")" = 2 ] || fail "the second attempt is not on the server"
[ "$(server_count "$answers")" = 12 ] || fail "not every answer of both attempts is on the server"

# "Тест" → "Выход": both results are sent, so nothing is asked.
open_menu "$main_window" 20 10
keys Up Return
wait_program_ended "$viewer_pid"
expect_user_folders_empty
echo "runner server e2e passed; screenshot in $E2E_SHOTS"
