#!/usr/bin/env bash
# editor-accessibility-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>: what a screen reader
# learns of the real programs through AT-SPI, in a private X server with a private session bus
# and its accessibility bus. The editor's variants are check boxes, ticked or not, each with a
# toggle action that ticks it as Space does (the caption's " *" follows); the runner's memo is
# named by what it shows, the question or the result. The user's folders stay empty.
set -euo pipefail
usage="usage: editor-accessibility-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>"
constructor=$(realpath "${1:?$usage}")
viewer=$(realpath "${2:?$usage}")
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

# Debian's Python, where python3-pyatspi lives (not one first on the PATH).
look() {
    /usr/bin/python3 "$here/atspi-look.py" "$@"
}
# wait_look <expected output> <atspi-look.py arguments...>: until the look prints exactly that.
wait_look() {
    local expected=$1
    shift
    wait_until "AT-SPI to report '$expected'" e2e_look_is "$expected" "$@"
}
e2e_look_is() {
    local expected=$1
    shift
    E2E_SEEN=$(look "$@" 2>/dev/null) || return 1
    [ "$E2E_SEEN" = "$expected" ]
}
# wait_action <atspi-look.py arguments...>: until the action is there to perform, and performed.
wait_action() {
    wait_until "AT-SPI to perform: $*" look "$@"
}

begin_story "$shots"
work_on_sample
start_xvfb
# Qt exposes itself over AT-SPI only when asked to, or when a screen reader is running. The
# session bus starts the accessibility bus (at-spi-bus-launcher), which puts its socket, and dconf
# (read for the accessibility setting) a flag file, in $XDG_RUNTIME_DIR, or in $XDG_CACHE_HOME
# where there is none: begin_story gives the programs a runtime folder of their own, as a desktop
# session does, so nothing of theirs lands among the user's folders.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_program "$constructor" geografiya.orvik
editor=$PROGRAM_PID
window=$(wait_for_window '^Orvik конструктор - ')
caption="Orvik конструктор - $E2E_WORK/tests/geografiya.orvik"
wait_caption "$window" "$caption"

wait_look "check box|Санкт-Петербург||Toggle
check box|Москва|checked|Toggle
check box|Казань||Toggle
check box|Новосибирск||Toggle" rows "$editor" "Варианты ответа"

wait_action toggle "$editor" "Варианты ответа" 0
wait_action toggle "$editor" "Варианты ответа" 1
wait_look "check box|Санкт-Петербург|checked|Toggle
check box|Москва||Toggle
check box|Казань||Toggle
check box|Новосибирск||Toggle" rows "$editor" "Варианты ответа"
wait_caption "$window" "$caption *"
screenshot "$window" "$E2E_SHOTS/editor-toggled-by-atspi.png"
kill "$editor"
wait_program_ended "$editor"

start_program "$viewer" geografiya.orvik
runner=$PROGRAM_PID
window=$(wait_for_window '^Orvik - ')
wait_caption "$window" "Orvik - вопрос 0 из 6"
wait_look "


№ 7

География: страны, реки и океаны" text "$runner" "Тест"
wait_action press "$runner" "Следующий"
wait_caption "$window" "Orvik - вопрос 1 из 6"
wait_look "Какой город — столица России?" text "$runner" "Текст вопроса"
wait_action press "$runner" "Результат"
confirmation=$(wait_for_window '^Осторожно$')
wait_action press "$runner" "Да"
wait_window_closed "$confirmation"
wait_look "


Ваш результат:

0 из 6" text "$runner" "Результат"
screenshot "$window" "$E2E_SHOTS/runner-result-by-atspi.png"
kill "$runner"
wait_program_ended "$runner"

expect_user_folders_empty
echo "accessibility: passed"
