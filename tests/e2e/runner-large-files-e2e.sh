#!/usr/bin/env bash
# runner-large-files-e2e.sh <OrvikViewer> <screenshot folder>: the real runner in a private X
# server, under the address-space limit of a school computer (1.5 GB), started with test files
# of the reader's largest size (16 MiB): one question of 4.2 million variants is refused with its
# message and the start-up page stays; 5.6 million empty questions open on the title page. The
# program must never end on its own, and must leave the user's folders empty.
set -euo pipefail
usage="usage: runner-large-files-e2e.sh <OrvikViewer> <screenshot folder>"
viewer=$(realpath "${1:?$usage}")
shots=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

limit=1500000000
max_size=16777216
# The items of a test file as the model's writer stores them (each character shifted by 0x33):
# the signature item "OrvikFile01", an empty number and title, both random orders on.
header='\x0b\x82\xa5\xa9\x9c\x9e\x79\x9c\x9f\x98\x63\x64\x00\x00\x01\x64\x01\x64'
header_size=18
# A question: the tag "0" and an empty text.
question='\x01\x63\x00'

# repeat <bytes> <size of bytes> <count>: the bytes, count times over.
repeat() {
    local block
    block=$(mktemp -p "$E2E_WORK")
    for _ in $(seq 1024); do printf '%b' "$1"; done >"$block"
    { while cat "$block"; do :; done; } 2>/dev/null | head -c $(($2 * $3)) || true
}

begin_story "$shots"
cd "$E2E_WORK"
# One question, then variants whose four items (tag, text, two flags) are empty: four zero bytes.
variants=$(((max_size - header_size - 3) / 4))
{
    printf '%b' "$header$question"
    head -c $((variants * 4)) /dev/zero
} >variants.orvik
questions=$(((max_size - header_size) / 3))
{
    printf '%b' "$header"
    repeat "$question" 3 "$questions"
} >questions.orvik
for file in variants.orvik questions.orvik; do
    [ "$(stat -c %s "$file")" -le "$max_size" ] || fail "$file is beyond the reader's size"
done

start_xvfb

start_program prlimit --as="$limit" "$viewer" variants.orvik
message=$(wait_for_window '^Ошибка$')
focus "$message"
keys Return
message=$(wait_for_window '^Ошибка!$')
focus "$message"
keys Return
wait_window_gone '^Ошибка!?$'
window=$(wait_for_window '^Orvik - ')
wait_caption "$window" "Orvik - вопрос 0 из 0"
kill -0 "$PROGRAM_PID" || fail "the runner ended after refusing the test"
kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"

start_program prlimit --as="$limit" "$viewer" questions.orvik
window=$(wait_for_window '^Orvik - ')
wait_caption "$window" "Orvik - вопрос 0 из $questions"
screenshot "$window" "$E2E_SHOTS/runner-large-file.png"
kill -0 "$PROGRAM_PID" || fail "the runner ended after opening the test"
kill "$PROGRAM_PID"
wait_program_ended "$PROGRAM_PID"
expect_user_folders_empty
echo "runner large files: passed"
