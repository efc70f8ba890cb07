#!/usr/bin/env bash
# exchange-e2e.sh <OrvikConstructor> <orvik-convert> <screenshot folder>
#
# The real editor in a private X server, driven by real input (xdotool): "Файл" -> "Импорт…"
# through the real menu and file dialog brings in a GIFT bank, the message box lists what was
# left out, and the imported test is on screen as a new, changed test; "Файл" -> "Экспорт…"
# writes it out as GIFT, which orvik-convert reads back. Screenshots go to the folder.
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

work=$(mktemp -d)
mkdir -p "$shots" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

editor_pid=
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
start_xvfb
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/exchange-failure.png" 2>/dev/null || true
    exit 1
}

wait_title() {
    local title
    for _ in $(seq 1 100); do
        title=$(xdotool getwindowname "$1" 2>/dev/null || true)
        [[ $title =~ $2 ]] && return 0
        sleep 0.1
    done
    fail "caption '$title' does not match '$2'"
}

# wait_gone <window>: until that window is no longer shown (the file dialog and the report
# that follows it share a caption, so the window is told by its id).
wait_gone() {
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 is still open"
}

# file_menu <n>: opens "Файл" by its tool button and takes its n-th item by the arrow keys.
btnQFile=(44 17)
file_menu() {
    xdotool windowfocus --sync "$editor"
    xdotool mousemove --window "$editor" "${btnQFile[@]}" click 1
    sleep 0.3
    xdotool key --repeat "$1" --delay 80 Down
    xdotool key Return
}
readonly kImport=5 kExport=6

cat >"$work/bank.gift" <<'GIFT'
// A teacher's bank.
Столица Франции? {=Париж ~Лион ~Ницца}

Сколько будет 2 + 2? {~%50%четыре ~%50%4 ~пять}

Опишите лето. {}
GIFT

echo "== import through the menu and the file dialog"
"$constructor" >"$work/editor.log" 2>&1 &
editor_pid=$!
editor=$(wait_for_window '^Orvik конструктор - $')
file_menu $kImport
dialog=$(wait_for_window '^Импорт$') || fail "no import dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 40 "$work/bank.gift"
xdotool key Return
wait_gone "$dialog"
report=$(wait_for_window '^Импорт$') || fail "no report of what was left out"
sleep 0.3
screenshot "$report" "$shots/exchange-import-report.png"
xdotool windowfocus --sync "$report"
xdotool key Return
wait_gone "$report"
wait_title "$editor" '^Orvik конструктор -  \*$'
sleep 0.3
screenshot "$editor" "$shots/exchange-imported.png"

echo "== export through the menu and the file dialog"
file_menu $kExport
dialog=$(wait_for_window '^Экспорт$') || fail "no export dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 40 "$work/out"
xdotool key Return
wait_gone "$dialog"
for _ in $(seq 1 50); do
    [ -s "$work/out.gift" ] && break
    sleep 0.1
done
[ -s "$work/out.gift" ] || fail "out.gift was not written"
wait_title "$editor" '^Orvik конструктор -  \*$'

"$convert" "$work/out.gift" "$work/back.orvik" || fail "orvik-convert could not read the export"
grep -q 'Столица Франции' "$work/out.gift" || fail "the export lacks the first question"
grep -q '~%50%четыре' "$work/out.gift" || fail "the export lacks the second question's weights"
echo "PASS"
