#!/usr/bin/env bash
# editor-print-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder> [checker]: the real
# editor in a private X server, started on the sample test, driven by keyboard: "Экспорт в PDF…"
# (Ctrl+Shift+P) with the answer key, through the real file dialog, and the PDF's text must hold
# the test and its key; then "Печать…" (Ctrl+P) without the key through Qt's real print dialog,
# printing to a file (the dialog's choice when there is no printer). The first exported page, as
# an image, and the print dialog go to the screenshot folder. The program must leave the user's
# folders empty. (The runner and the checker are not needed: the arguments are those of every
# editor-*.sh.)
set -euo pipefail
usage="usage: editor-print-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>"
constructor=$(realpath "${1:?$usage}")
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
work_on_sample
tests="$E2E_WORK/tests"

# A PDF written to its end: the writer closes it with %%EOF after the cross-reference table.
pdf_written() {
    [ -s "$1" ] && [ "$(tail -c 6 "$1" | tr -d '\n')" = "%%EOF" ] && pdfinfo "$1" >/dev/null 2>&1
}
pdf_text() {
    pdftotext -enc UTF-8 "$1" -
}
# answer <caption> <key> [<window id>...]: the message box of that caption (none of the given
# windows) appears, has the keyboard, gets the key and goes; prints its id.
answer() {
    local box caption=$1 key=$2
    shift 2
    box=$(wait_for_window "^$caption\$" "$@")
    focus "$box"
    keys "$key"
    wait_window_closed "$box"
    echo "$box"
}

start_xvfb
start_program "$constructor" geografiya.orvik
window=$(wait_for_window '^Orvik конструктор - ')
wait_caption "$window" "Orvik конструктор - $tests/geografiya.orvik"
focus "$window"

# The answer-key question: Д, the mnemonic of «Да», adds the key.
keys ctrl+shift+p
answer "Экспорт в PDF" Cyrillic_de >/dev/null
dialog=$(wait_for_window '^Сохранить как$')
focus "$dialog"
keys ctrl+a
type_latin "$tests/export"
keys Return
wait_window_gone '^Сохранить как$'
wait_until "the exported PDF" pdf_written "$tests/export.pdf"
text=$(pdf_text "$tests/export.pdf")
for expected in "Какой город — столица России?" "Санкт-Петербург" "Фамилия, имя:" "Ключ ответов"; do
    grep -qF "$expected" <<<"$text" || fail "the exported PDF lacks '$expected'"
done
pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$tests/export.pdf" "$E2E_SHOTS/printed-page"

# Printing: Return takes the default answer, the test without its key; then Return prints.
focus "$window"
keys ctrl+p
# The question and the print dialog share the caption: the dialog is the next window.
question=$(answer "Печать" Return)
dialog=$(wait_for_window '^Печать$' "$question")
focus "$dialog"
screenshot "$dialog" "$E2E_SHOTS/print-dialog.png"
keys Return
wait_window_gone '^Печать$'
# The dialog proposes the test's title, with the ":" that Windows refuses replaced, in the test's
# own folder.
printed="$tests/География_ страны, реки и океаны.pdf"
wait_until "the printed file" pdf_written "$printed"
text=$(pdf_text "$printed")
grep -qF "Какой город — столица России?" <<<"$text" || fail "the printout lacks the first question"
! grep -qF "Ключ ответов" <<<"$text" || fail "the printout has a key nobody asked for"

# "Файл" → "Выход" (the last item) ends the unchanged editor, its dialogs going with it.
open_menu "$window" 44 17
keys Up Return
wait_program_ended "$PROGRAM_PID"
expect_user_folders_empty
echo "editor printing: passed"
