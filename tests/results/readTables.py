#!/usr/bin/env python3
"""Reads a table the way other programs do, with Python's own readers, and prints its rows as
JSON: `readTables.py csv FILE` (a list of rows) or `readTables.py xlsx FILE` (sheet name to rows,
numbers as numbers)."""
import csv
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}


def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    if not raw.startswith(b"\xef\xbb\xbf"):
        sys.exit("no byte order mark")
    # Outside quoted fields every line ends with CR LF.
    unquoted = re.sub(rb'"(?:[^"]|"")*"', b'""', raw)
    if re.search(rb"(?<!\r)\n", unquoted) or not unquoted.endswith(b"\r\n"):
        sys.exit("a line ends without CR LF")
    with open(path, newline="", encoding="utf-8-sig") as f:
        return list(csv.reader(f, delimiter=";", strict=True))


def column_index(reference):
    letters = re.match(r"[A-Z]+", reference).group(0)
    index = 0
    for letter in letters:
        index = index * 26 + ord(letter) - ord("A") + 1
    return index - 1


def read_xlsx(path):
    book = zipfile.ZipFile(path)
    if book.testzip() is not None:
        sys.exit("damaged archive")
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for item in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))
    relations = {r.get("Id"): r.get("Target") for r in
                 ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
    sheets = {}
    for sheet in ET.fromstring(book.read("xl/workbook.xml")).find("m:sheets", NS):
        target = relations[sheet.get("{%s}id" % NS["r"])]
        rows = []
        for row in ET.fromstring(book.read("xl/" + target)).iter("{%s}row" % NS["m"]):
            cells = []
            for cell in row.findall("m:c", NS):
                index = column_index(cell.get("r"))
                cells.extend([None] * (index - len(cells)))
                value = cell.find("m:v", NS)
                if cell.get("t") == "s":
                    cells.append(shared[int(value.text)])
                elif value is not None:
                    cells.append(float(value.text))
                else:
                    cells.append(None)
            rows.append(cells)
        sheets[sheet.get("name")] = rows
    return sheets


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    print(json.dumps(read_csv(path) if kind == "csv" else read_xlsx(path), ensure_ascii=False))
