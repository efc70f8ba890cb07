#!/usr/bin/env bash
# editor-command-line-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder> [checker]: the
# real editor in a private X server, started with a file argument: a test file starts it on the
# test's first question under the file's name; a missing file shows the failed-open message and
# leaves the start-up state once the message is answered from the keyboard; wrong command lines
# end with status 2. The program must leave the user's folders empty. (The runner and the
# checker are not needed: the arguments are those of every editor-*.sh.)
set -euo pipefail
usage="usage: editor-command-line-e2e.sh <OrvikConstructor> <OrvikViewer> <screenshot folder>"
constructor=$(realpath "${1:?$usage}")
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"
# shellcheck source=command-line-lib.sh
source "$here/command-line-lib.sh"

begin_story "$shots"
work_on_sample "География 7.orvik"

start_xvfb
check_wrong_command_lines "$constructor" "Orvik конструктор"

start_program "$constructor" "География 7.orvik"
window=$(wait_for_window '^Orvik конструктор - ')
wait_caption "$window" "Orvik конструктор - $E2E_WORK/tests/География 7.orvik"
screenshot "$window" "$E2E_SHOTS/editor-command-line.png"
kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"

start_program "$constructor" "$E2E_WORK/tests/нет такого.orvik"
message=$(wait_for_window '^Ошибка!$')
focus "$message"
keys Return
wait_window_gone '^Ошибка!$'
window=$(wait_for_window '^Orvik конструктор - ')
wait_caption "$window" "Orvik конструктор - "
kill -0 "$PROGRAM_PID" || fail "the editor ended after the message"
kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"
expect_user_folders_empty
echo "editor command line: passed"
