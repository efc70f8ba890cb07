#!/usr/bin/env bash
# exchange-e2e.sh <OrvikConstructor> <orvik-convert> <screenshot folder>
#
# The real editor in a private X server, driven by real input (xdotool): "Файл" -> "Импорт…"
# through the real menu and file dialog brings in a GIFT bank, the message box lists what was
# left out, and the imported test is on screen as a new, changed test; "Файл" -> "Экспорт…"
# writes it out as GIFT, which orvik-convert reads back. Screenshots go to the folder. Neither
# program may write into the user's folders.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 <OrvikConstructor> <orvik-convert> <screenshot folder>" >&2
    exit 2
fi
constructor=$(readlink -f "$1")
convert=$(readlink -f "$2")
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
work="$E2E_WORK"
start_xvfb

# file_menu <key> <n>: opens "Файл" by its tool button and takes an item by n presses of the
# arrow key: Down from the top, or Up from the bottom.
btnQFile=(44 17)
file_menu() {
    open_menu "$editor" "${btnQFile[@]}"
    keys --repeat "$2" "$1"
    keys Return
}
# The export holds both kept questions, the second with its weights (it is written after the
# first): the program has written it all.
export_written() {
    grep -q 'Столица Франции' "$1" 2>/dev/null && grep -q '~%50%четыре' "$1"
}
readonly kImport=(Down 5) kExport=(Down 6) kExit=(Up 1)

cat >"$work/bank.gift" <<'GIFT'
// A teacher's bank.
Столица Франции? {=Париж ~Лион ~Ницца}

Сколько будет 2 + 2? {~%50%четыре ~%50%4 ~пять}

Опишите лето. {}
GIFT

echo "== import through the menu and the file dialog"
start_program "$constructor"
editor=$(wait_for_window '^Orvik конструктор - $')
file_menu "${kImport[@]}"
dialog=$(wait_for_window '^Импорт$')
focus "$dialog"
type_latin "$work/bank.gift"
keys Return
# The report has the dialog's caption: it is the other window.
report=$(wait_for_window '^Импорт$' "$dialog")
wait_window_closed "$dialog"
screenshot "$report" "$E2E_SHOTS/exchange-import-report.png"
focus "$report"
# "OK" has the focus; the next button shows the details, then Esc closes the box.
keys Tab space
screenshot "$report" "$E2E_SHOTS/exchange-import-details.png"
keys Escape
wait_window_closed "$report"
wait_caption "$editor" 'Orvik конструктор -  *'
screenshot "$editor" "$E2E_SHOTS/exchange-imported.png"

echo "== export through the menu and the file dialog"
file_menu "${kExport[@]}"
dialog=$(wait_for_window '^Экспорт$')
focus "$dialog"
# Typed without the extension: the dialog adds the chosen format's.
type_latin "$work/out"
keys Return
wait_window_closed "$dialog"
wait_until "out.gift with both questions and the second one's weights" \
    export_written "$work/out.gift"
wait_caption "$editor" 'Orvik конструктор -  *'
"$convert" "$work/out.gift" "$work/back.orvik" || fail "orvik-convert could not read the export"
echo "== closing without saving the imported test"
editor_pid=$PROGRAM_PID
file_menu "${kExit[@]}"
question=$(wait_for_window '^Предупреждение$')
focus "$question"
# "Да" has the focus; the next button is "Нет".
keys Tab space
wait_program_ended "$editor_pid"
expect_user_folders_empty
echo "PASS"
