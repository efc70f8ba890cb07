#!/usr/bin/env bash
# runner-command-line-e2e.sh <OrvikViewer> <screenshot folder>: the real runner in a private X
# server, started with a file argument: a test file starts it on the test's title page; a missing
# file shows the failed-open message over the start-up page, which stays once the message is
# answered from the keyboard; wrong command lines end with status 2. A screenshot of the title
# page goes to the screenshot folder. The program must leave the user's folders empty.
set -euo pipefail
usage="usage: runner-command-line-e2e.sh <OrvikViewer> <screenshot folder>"
viewer=$(realpath "${1:?$usage}")
shots=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"
# shellcheck source=command-line-lib.sh
source "$here/command-line-lib.sh"

begin_story "$shots"
# A name with a space and Cyrillic letters, as teachers name their files.
work_on_sample "География 7.orvik"

start_xvfb
check_wrong_command_lines "$viewer" Orvik

# A relative name, from the working folder, as a terminal user types it.
start_program "$viewer" "География 7.orvik"
window=$(wait_for_window '^Orvik - ')
wait_caption "$window" "Orvik - вопрос 0 из 6"
screenshot "$window" "$E2E_SHOTS/runner-command-line.png"
kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"

start_program "$viewer" "$E2E_WORK/tests/нет такого.orvik"
message=$(wait_for_window '^Ошибка!$')
focus "$message"
keys Return
wait_window_gone '^Ошибка!$'
window=$(wait_for_window '^Orvik - ')
wait_caption "$window" "Orvik - вопрос 0 из 0"
kill -0 "$PROGRAM_PID" || fail "the runner ended after the message"
kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"
expect_user_folders_empty
echo "runner command line: passed"
