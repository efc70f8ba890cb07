#!/usr/bin/env python3
"""write-records.py <folder> <test file> <students> [first]: writes one hand-made record per
student (a name a line in the students file) into folder, with answers that fit the test file: a
class of varied scores, the same every run. Students are numbered from first (default 0), which
sets their times, computers and uuids."""
import hashlib
import json
import os
import random
import sys
import uuid

folder, test_path, students = sys.argv[1:4]
first = int(sys.argv[4]) if len(sys.argv) > 4 else 0
data = open(test_path, "rb").read()
sha256 = hashlib.sha256(data).hexdigest()

# The test file: items of a length byte and that many Windows-1251 bytes, each shifted by the
# writer's value (read off the signature "OrvikFile01"): signature, number, title, two options,
# then "0" and a question's text, or "1", a variant's text, its tick and its right flag ("5" right).
shift = data[1] - ord("O")
items, at = [], 0
while at < len(data):
    length = data[at]
    items.append(bytes((b - shift) & 0xFF for b in data[at + 1:at + 1 + length]).decode("cp1251"))
    at += 1 + length
number, title = items[1], items[2]
questions, at = [], 5  # per question, the 1-based right variants and the count of variants
while at < len(items):
    if items[at] == "0":
        questions.append(([], 0))
        at += 2
    else:
        right, count = questions[-1]
        count += 1
        if items[at + 3] == "5":
            right.append(count)
        questions[-1] = (right, count)
        at += 4

chance = random.Random(7 + first)
for n, name in enumerate(open(students, encoding="utf-8").read().split("\n"), first):
    if not name:
        continue
    answers = []
    skill = 0.3 + 0.1 * n
    for q, (right, count) in enumerate(questions, 1):
        wrong = [v for v in range(1, count + 1) if v not in right][:1]
        ticked = right if chance.random() < skill else wrong
        answers.append({"question": q, "shown": q, "variants": list(range(1, count + 1)),
                        "ticked": sorted(ticked), "right": right, "correct": sorted(ticked) == right})
    record = {
        "format": "orvik-result", "version": 1, "attempt": str(uuid.UUID(int=chance.getrandbits(128))),
        "test": {"file": os.path.basename(test_path), "sha256": sha256, "number": number, "title": title,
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
