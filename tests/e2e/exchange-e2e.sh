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

mkdir -p "$shots"
E2E_SHOTS=$(realpath "$shots")
make_work_folder
isolate_user_folders
work="$E2E_WORK"
start_xvfb

# wait_window_closed <window>: until that window is no longer shown. The file dialogs and the
# report after them share their captions, so a window is told by its id.
wait_window_closed() {
    wait_until "window $1 to close" exchange_window_closed "$1"
}
exchange_window_closed() {
    ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"
}

# file_menu <key> <n>: opens "Файл" by its tool button and takes an item by n presses of the
# arrow key: Down from the top, or Up from the bottom.
btnQFile=(44 17)
file_menu() {
    local shown attempt
    focus "$editor"
    for attempt in 1 2 3; do
        shown=$(count_windows '')
        click "$editor" "${btnQFile[@]}"
        # The pop-up menu is a window of its own. A click the window takes while it is still
        # settling after a dialog opens nothing: clicked again.
        if E2E_TIMEOUT=3 poll exchange_more_windows_than "$shown"; then
            xdotool key --delay 40 --repeat "$2" "$1"
            keys Return
            return 0
        fi
        echo "the menu did not open (attempt $attempt): clicking again" >&2
    done
    fail "the menu did not open"
}
exchange_more_windows_than() {
    E2E_SEEN="$(count_windows '') windows"
    [ "$(count_windows '')" -gt "$1" ]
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
wait_window_closed "$dialog"
report=$(wait_for_window '^Импорт$')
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
wait_until "out.gift to be written" test -s "$work/out.gift"
wait_caption "$editor" 'Orvik конструктор -  *'

"$convert" "$work/out.gift" "$work/back.orvik" || fail "orvik-convert could not read the export"
grep -q 'Столица Франции' "$work/out.gift" || fail "the export lacks the first question"
grep -q '~%50%четыре' "$work/out.gift" || fail "the export lacks the second question's weights"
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
