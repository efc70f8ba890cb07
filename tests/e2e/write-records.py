#!/usr/bin/env python3
"""write-records.py <folder> <test file> <sha256> <students> [first]: writes one hand-made record
per student (a name a line in the students file) into folder, with answers that fit the test as
describe_test_file prints it on standard input: a class of varied scores, the same every run.
Students are numbered from first (default 0), which sets their times, computers and uuids."""
import json
import random
import re
import sys
import uuid

folder, test_file, sha256, students = sys.argv[1:5]
first = int(sys.argv[5]) if len(sys.argv) > 5 else 0
text = sys.stdin.read()
title = re.search(r"^Title: (.*)$", text, re.M).group(1)
number = re.search(r"^Number: (.*)$", text, re.M).group(1)
questions = []  # per question, the 1-based positions of the right variants, and the count
for block in re.split(r"^Question \d+:.*$", text, flags=re.M)[1:]:
    marks = re.findall(r"^  \[(..)\]", block, re.M)
    questions.append(([i + 1 for i, m in enumerate(marks) if "R" in m], len(marks)))

chance = random.Random(7 + first)
for n, name in enumerate(open(students, encoding="utf-8").read().split("\n"), first):
    if not name:
        continue
    answers = []
    skill = 0.3 + 0.1 * n
    for q, (right, count) in enumerate(questions, 1):
        ticked = right if chance.random() < skill else [1 + (right[0] % count)] if count else []
        answers.append({"question": q, "shown": q, "variants": list(range(1, count + 1)),
                        "ticked": sorted(ticked), "right": right, "correct": sorted(ticked) == right})
    record = {
        "format": "orvik-result", "version": 1, "attempt": str(uuid.UUID(int=chance.getrandbits(128))),
        "test": {"file": test_file, "sha256": sha256, "number": number, "title": title,
                 "questions": len(questions)},
        "student": {"name": name, "class": "7А"},
        "computer": {"host": "kab12-pc%d" % (n + 1), "user": "uchenik"},
        "started": "2026-12-25T08:00:00Z", "finished": "2026-12-25T08:%02d:00Z" % (20 + n),
        "score": {"right": sum(a["correct"] for a in answers), "of": len(questions)},
        "answers": answers,
    }
    with open("%s/20261225T08%02d00Z-%s.json" % (folder, 20 + n, record["attempt"]), "w",
              encoding="utf-8") as out:
        json.dump(record, out, ensure_ascii=False, indent=1)
