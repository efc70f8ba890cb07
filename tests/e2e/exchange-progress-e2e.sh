#!/usr/bin/env bash
# exchange-progress-e2e.sh <OrvikConstructor> <write_large_test_files> <screenshot folder>
#
# The real editor in a private X server, driven by real input (xdotool): the export of one of the
# largest test files the reader accepts as a QTI package takes many seconds; its progress dialog
# appears, "Отмена" pressed from the keyboard stops it, and neither the package nor any temporary
# is left in the folder. Neither program may write into the user's folders.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 <OrvikConstructor> <write_large_test_files> <screenshot folder>" >&2
    exit 2
fi
constructor=$(readlink -f "$1")
write_large=$(readlink -f "$2")
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
work="$E2E_WORK"
mkdir "$work/tests"
"$write_large" "$work" >/dev/null
mv "$work/questions-of-two-letter-variants.orvik" "$work/tests/large.orvik"
rm -f "$work"/*.orvik
start_xvfb

only_the_test_left() {
    E2E_SEEN=$(ls -A "$work/tests" | tr '\n' ' ')
    [ "$E2E_SEEN" = "large.orvik " ]
}

echo "== the export of a large test stopped with Отмена"
# A test this large takes the editor a few seconds to open.
E2E_TIMEOUT=120
start_program "$constructor" "$work/tests/large.orvik"
editor=$(wait_for_window '^Orvik конструктор - ')
wait_caption "$editor" "Orvik конструктор - $work/tests/large.orvik"
focus "$editor"
keys ctrl+e
dialog=$(wait_for_window '^Экспорт$')
focus "$dialog"
type_latin "$work/tests/large.zip"
keys Return
progress=$(wait_for_window '^Экспорт$' "$dialog")
screenshot "$progress" "$E2E_SHOTS/exchange-export-progress.png"
focus "$progress"
# "Отмена" is the dialog's only button and has the focus.
keys space
wait_window_closed "$progress"
wait_caption "$editor" "Orvik конструктор - $work/tests/large.orvik"
wait_until "only the test in its folder" only_the_test_left
editor_pid=$PROGRAM_PID
# "Выход", the last item of "Файл", opened by its tool button.
open_menu "$editor" 44 17
keys Up Return
wait_program_ended "$editor_pid"
expect_user_folders_empty
echo "PASS"
