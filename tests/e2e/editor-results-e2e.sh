#!/usr/bin/env bash
# editor-results-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>: the real editor
# in a private X server, started on a test whose results folder holds a class's records;
# "Результаты…" (Ctrl+R) opens the results window on them, a record written while it is open is
# added, and a screenshot of the window goes to the screenshot folder. Nothing may be written
# into the user's folders, and the records stay as they were.
set -euo pipefail
# (The runner and a checker are not needed: the arguments are those of every editor-*.sh.)
usage="usage: editor-results-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>"
constructor=$(realpath "${1:?$usage}")
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
work_on_sample
mkdir geografiya.results
printf '%s\n' "Иванова Мария" "Петров Пётр" "Сидоров Иван" "Козлова Анна" "Смирнов Олег" \
    "Кузнецова Ольга" "Попов Артём" >class.txt
python3 "$here/write-records.py" geografiya.results geografiya.orvik class.txt

start_xvfb
start_program "$constructor" geografiya.orvik
editor=$(wait_for_window '^Orvik конструктор - ')
focus "$editor"
keys ctrl+r
results=$(wait_for_window '^Результаты — ')
wait_caption "$results" "Результаты — География: страны, реки и океаны, попыток: 7"

# A student finishes while the window is open.
echo "Новикова Вера" >late.txt
python3 "$here/write-records.py" geografiya.results geografiya.orvik late.txt 7
after_late=$(cd geografiya.results && sha256sum ./*.json)
count=$(ls geografiya.results/*.json | wc -l)
[ "$count" -eq 8 ] || fail "8 records expected, $count found"
# The caption counts the attempts.
wait_caption "$results" "Результаты — География: страны, реки и океаны, попыток: 8"
screenshot "$results" "$E2E_SHOTS/editor-results.png"

kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"
[ "$(cd geografiya.results && sha256sum ./*.json)" = "$after_late" ] || fail "a record changed"
expect_user_folders_empty
echo "editor results: passed"
