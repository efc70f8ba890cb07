#!/usr/bin/env bash
# editor-print-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder> [checker]: the real
# editor in a private X server, started on the sample test, driven by keyboard: "Экспорт в PDF…"
# (Ctrl+Shift+P) with the answer key, through the real file dialog; the PDF's text must hold the
# test and its key. Then "Печать…" (Ctrl+P) through Qt's real print dialog, printing to a file
# (the dialog's choice when there is no printer). The first printed page, as an image, goes to
# the screenshot folder. (The runner and the checker are not needed; the arguments are those of
# every editor-*.sh.)
set -euo pipefail
usage="usage: editor-print-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>"
constructor=$(realpath "${1:?$usage}")
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb-lib.sh"
source "$here/command-line-lib.sh"

mkdir -p "$shots"
shots=$(realpath "$shots")
work=$(mktemp -d)
mkdir -p "$work/config" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
# Qt's dialogs keep their history in the user's settings: keep them out of the way.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
cp "$here/../../examples/geografiya.orvik" "$work/"
cd "$work"

editor_pid=
cleanup() {
    [ -z "$editor_pid" ] || kill "$editor_pid" 2>/dev/null || true
    kill "${XVFB_PID:-}" 2>/dev/null || true
    rm -rf "$work"
}
start_xvfb
trap cleanup EXIT

keys() {
    xdotool key --delay 60 "$@"
}
# wait_gone <window id>: the window is no longer shown, within 10 s.
wait_gone() {
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 is still shown"
}
# wait_for_file <path>: the file exists and has stopped growing, within 20 s.
wait_for_file() {
    local size=-1
    for _ in $(seq 1 200); do
        if [ -s "$1" ] && [ "$(stat -c %s "$1")" = "$size" ]; then
            return 0
        fi
        [ -e "$1" ] && size=$(stat -c %s "$1")
        sleep 0.1
    done
    fail "$1 was not written"
}
# answer <caption> <key>: the message box of that caption appears and gets the key.
answer() {
    local box
    box=$(wait_for_window "^$1\$") || fail "no message box '$1'"
    xdotool windowfocus --sync "$box"
    keys "$2"
    wait_gone "$box"
}

"$constructor" geografiya.orvik &
editor_pid=$!
window=$(wait_for_window '^Orvik конструктор') || fail "the window did not appear"
wait_for_caption "$window" "Orvik конструктор - $work/geografiya.orvik"
xdotool windowfocus --sync "$window"

# The answer-key question: Д (the mnemonic of «Да») adds the key.
keys ctrl+shift+p
answer "Экспорт в PDF" Cyrillic_de
dialog=$(wait_for_window '^Сохранить как$') || fail "no file dialog for the PDF"
xdotool windowfocus --sync "$dialog"
# The dialog proposes the test's name with the PDF extension.
keys ctrl+a
xdotool type --delay 40 "$work/export"
keys Return
wait_for_file "$work/export.pdf"
text=$(pdftotext -enc UTF-8 "$work/export.pdf" -)
for expected in "Какой город — столица России?" "Санкт-Петербург" "Фамилия, имя:" "Ключ ответов"; do
    grep -qF "$expected" <<<"$text" || fail "the PDF lacks '$expected'"
done
pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$work/export.pdf" "$shots/printed-page"

# Printing: Return takes the default, the test without its key, and then prints.
xdotool windowfocus --sync "$window"
keys ctrl+p
answer "Печать" Return
dialog=$(wait_for_window '^Печать$') || fail "no print dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.3
screenshot "$dialog" "$shots/print-dialog.png"
keys Return
wait_gone "$dialog"
printed=$(find "$work" "$work/home" -maxdepth 1 -name '*.pdf' ! -name export.pdf | head -n 1)
[ -n "$printed" ] || fail "printing to a file wrote no PDF"
wait_for_file "$printed"
pdftotext -enc UTF-8 "$printed" - | grep -qF "Какой город — столица России?" ||
    fail "the printed file lacks the first question"
pdftotext -enc UTF-8 "$printed" - | grep -qF "Ключ ответов" && fail "the key was not asked for"
kill -0 "$editor_pid" || fail "the editor ended"
echo "editor printing: passed ($(basename "$printed"))"
