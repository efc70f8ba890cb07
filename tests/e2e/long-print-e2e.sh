#!/usr/bin/env bash
# long-print-e2e.sh <OrvikConstructor> <orvik-convert> <screenshot folder>: the real
# editor in a private X server on a test of 60,000 questions: "Экспорт в PDF…" shows its progress
# dialog, and "Отмена" (Return on its only button) stops it, leaving no PDF and no message behind;
# asked again and left to run, it writes the whole PDF. The progress dialog goes to the
# screenshot folder. The program must leave the user's folders empty. It takes orvik-convert, to
# make the long test, where the editor-*.sh scripts take the runner: the installed-copy run,
# which hands those the runner, leaves it out.
set -euo pipefail
usage="usage: long-print-e2e.sh <OrvikConstructor> <orvik-convert> <screenshot folder>"
constructor=$(realpath "${1:?$usage}")
convert=$(realpath "${2:?$usage}")
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
mkdir -p "$E2E_WORK/tests"
cd "$E2E_WORK/tests"
tests="$E2E_WORK/tests"
for ((q = 1; q <= 60000; q++)); do
    printf 'Вопрос %d: какой ответ верный? {=первый ~второй ~третий}\n\n' "$q"
done >long.gift
"$convert" long.gift long.orvik 2>/dev/null || fail "orvik-convert could not write the long test"

pdf_written() {
    [ -s "$1" ] && [ "$(tail -c 6 "$1" | tr -d '\n')" = "%%EOF" ] && pdfinfo "$1" >/dev/null 2>&1
}
# export_pdf: "Экспорт в PDF…" without the key, to long.pdf; prints the id of the key question.
export_pdf() {
    local question dialog
    focus "$window"
    keys ctrl+shift+p
    question=$(wait_for_window '^Экспорт в PDF$')
    focus "$question"
    keys Return
    wait_window_closed "$question"
    dialog=$(wait_for_window '^Сохранить как$')
    focus "$dialog"
    keys ctrl+a
    type_latin "$tests/long.pdf"
    keys Return
    wait_window_gone '^Сохранить как$'
    echo "$question"
}

start_xvfb
start_program "$constructor" long.orvik
window=$(wait_for_window '^Orvik конструктор - ')
wait_caption "$window" "Orvik конструктор - $tests/long.orvik"

# The progress dialog has the export's caption: it is the next such window after the question.
question=$(export_pdf)
progress=$(wait_for_window '^Экспорт в PDF$' "$question")
# One capture: the bar moves on, so the window never settles as screenshot waits for.
import -window "$progress" "$E2E_SHOTS/pdf-progress.png"
focus "$progress"
keys Return
wait_window_closed "$progress"
[ ! -e "$tests/long.pdf" ] || fail "a stopped export left a PDF behind"
[ -z "$(xdotool search --onlyvisible --name '^Ошибка' 2>/dev/null || true)" ] ||
    fail "a stopped export reported a failure"

# Left to run, the same command writes the whole test.
export_pdf >/dev/null
E2E_TIMEOUT=120 wait_until "the whole PDF" pdf_written "$tests/long.pdf"
pdftotext -enc UTF-8 "$tests/long.pdf" "$tests/long.txt"
grep -qF "Вопрос 60000:" "$tests/long.txt" || fail "the PDF lacks the last question"

focus "$window"
open_menu "$window" 44 17
keys Up Return
wait_program_ended "$PROGRAM_PID"
expect_user_folders_empty
echo "editor long printing: passed"
