#!/usr/bin/env bash
# runner-results-e2e.sh <OrvikViewer> <screenshot folder>: the sample test geografiya.orvik with
# the folder geografiya.results beside it, taken in the real program in a private X server by
# keyboard only: the student's name and class typed on the title page, answers ticked, the result
# asked for and confirmed. The record the runner leaves in the folder is read back (Python's json)
# and checked field by field. A --results folder that is not there is a usage error. A
# screenshot of the title page with the name goes to the screenshot folder. The program must leave
# the user's folders empty.
set -euo pipefail
usage="usage: runner-results-e2e.sh <OrvikViewer> <screenshot folder>"
viewer=$(realpath "${1:?$usage}")
shots=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

begin_story "$shots"
work_on_sample
mkdir geografiya.results

start_xvfb
status=0
timeout "$E2E_TIMEOUT" "$viewer" --results "$E2E_WORK/нет такой" geografiya.orvik \
    2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a missing --results folder ended with $status, not 2"

start_program "$viewer" geografiya.orvik
viewer_pid=$PROGRAM_PID
main_window=$(wait_for_window '^Orvik - ')
wait_caption "$main_window" "Orvik - вопрос 0 из 6"
focus "$main_window"

# tab <n>: n presses of Tab.
tab() {
    local n=$1
    [ "$n" -gt 0 ] || return 0
    # shellcheck disable=SC2046
    keys $(printf 'Tab %.0s' $(seq 1 "$n"))
}

# The title page: the name field has the focus; Tab goes to the class, then to "Результат" and
# "Следующий".
type_into "Иванова Мария"
tab 1
type_into "7Б"
tab 1
screenshot "$main_window" "$E2E_SHOTS/runner-results-title.png"
tab 1
keys space
wait_caption "$main_window" "Orvik - вопрос 1 из 6"

# Question 1 right (its second variant), question 2 wrong (the first of its five variants only),
# then "Результат" from question 2. From "Следующий", Tab goes to the memo and on through the
# boxes, then to "Предыдущий" and "Результат".
tab 3
keys space
tab 2
tab 3
keys space
wait_caption "$main_window" "Orvik - вопрос 2 из 6"
tab 2
keys space
tab 4
tab 2
keys space
question=$(wait_for_window '^Осторожно$')
focus "$question"
keys Return
wait_window_gone '^Осторожно$'
focus "$main_window"
keys ctrl+a ctrl+c
wait_clipboard "$(printf '\n\n\nВаш результат:\n\n1 из 6\nРезультат сохранён.')"

python3 - "$E2E_WORK/tests" <<'PY'
import hashlib, json, os, pwd, re, sys
folder = os.path.join(sys.argv[1], "geografiya.results")
names = sorted(os.listdir(folder))
assert len(names) == 1, names
name = names[0]
assert re.fullmatch(r"\d{8}T\d{6}Z-[0-9a-f-]{36}\.json", name), name
with open(os.path.join(folder, name), encoding="utf-8") as f:
    record = json.load(f)
with open(os.path.join(sys.argv[1], "geografiya.orvik"), "rb") as f:
    sha256 = hashlib.sha256(f.read()).hexdigest()
assert record["format"] == "orvik-result" and record["version"] == 1, record
assert name.endswith("-" + record["attempt"] + ".json"), (name, record["attempt"])
assert record["test"]["file"] == "geografiya.orvik", record["test"]
assert record["test"]["sha256"] == sha256, record["test"]
assert record["test"]["questions"] == 6, record["test"]
assert record["student"] == {"name": "Иванова Мария", "class": "7Б"}, record["student"]
assert record["computer"]["user"] == pwd.getpwuid(os.geteuid()).pw_name, record["computer"]
assert record["computer"]["host"], record["computer"]
assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", record["finished"]), record["finished"]
assert record["started"] <= record["finished"], record
assert record["score"] == {"right": 1, "of": 6}, record["score"]
answers = record["answers"]
assert [a["question"] for a in answers] == [1, 2, 3, 4, 5, 6], answers
assert [a["shown"] for a in answers] == [1, 2, 3, 4, 5, 6], answers
assert answers[0]["ticked"] == [2] and answers[0]["right"] == [2] and answers[0]["correct"]
assert answers[1]["variants"] == [1, 2, 3, 4, 5], answers[1]
assert answers[1]["ticked"] == [1] and answers[1]["right"] == [1, 3, 4], answers[1]
assert not answers[1]["correct"], answers[1]
assert all(a["ticked"] == [] and not a["correct"] for a in answers[2:]), answers
PY

# "Тест" → "Выход": the result is saved, so nothing is asked.
open_menu "$main_window" 20 10
keys Up Return
wait_program_ended "$viewer_pid"
expect_user_folders_empty
echo "runner results e2e passed; screenshot in $E2E_SHOTS"
