#!/usr/bin/env python3
"""Adds translations to resources/i18n/i18n.txt from tab-separated files.

Each line of a file is  Greek<TAB>English<TAB>French<TAB>Croatian.  A Greek
text already in the table is left as it stands; new ones are appended as
Groups before the Symbols section, in the table's own form (CRLF, quotes
doubled).  With --replace, the texts of a Greek text already in the table
are replaced by the file's instead (a Greek text not in the table is an
error).  Usage: scripts/add-translations.py [--replace] FILE.tsv [FILE.tsv ...]
"""
import re
import sys
from pathlib import Path

TABLE = Path(__file__).resolve().parent.parent / "resources" / "i18n" / "i18n.txt"
LANGS = ("EL", "EN", "FR", "HR")


def quote(text):
    return "'" + text.replace("'", "''") + "'"


def replace(files):
    raw = TABLE.read_bytes().decode("utf-8")
    lines = raw.split("\r\n")
    where = {}
    for i, line in enumerate(lines):
        if line.strip() == "Language = 'EL'" and i + 1 < len(lines):
            m = re.match(r"\s*Value = '(.*)'\s*$", lines[i + 1])
            if m:
                where[m.group(1).replace("''", "'")] = i
    changed = 0
    for name in files:
        for n, line in enumerate(Path(name).read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip():
                continue
            cols = line.split("\t")
            if len(cols) != 4:
                sys.exit(f"{name}:{n}: expected 4 tab-separated columns, found {len(cols)}")
            if cols[0] not in where:
                sys.exit(f"{name}:{n}: \"{cols[0]}\" is not in the table")
            # The group's texts follow its Greek one, up to the group's end.
            i = where[cols[0]] + 2
            while i < len(lines) and lines[i] != "}":
                m = re.match(r"(\s*)Language = '(\w+)'\s*$", lines[i])
                if m and m.group(2) in LANGS[1:]:
                    value = cols[LANGS.index(m.group(2))]
                    lines[i + 1] = re.sub(r"Value = '.*'", lambda _: f"Value = {quote(value)}", lines[i + 1])
                i += 1
            changed += 1
    TABLE.write_bytes("\r\n".join(lines).encode("utf-8"))
    print(f"add-translations: {changed} texts replaced")


def main(files):
    if files and files[0] == "--replace":
        replace(files[1:])
        return
    raw = TABLE.read_bytes().decode("utf-8")
    known = set()
    lines = raw.split("\r\n")
    for i, line in enumerate(lines):
        if line.strip() == "Language = 'EL'" and i + 1 < len(lines):
            m = re.match(r"\s*Value = '(.*)'\s*$", lines[i + 1])
            if m:
                known.add(m.group(1).replace("''", "'"))
    added = []
    for name in files:
        for n, line in enumerate(Path(name).read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip():
                continue
            cols = line.split("\t")
            if len(cols) != 4:
                sys.exit(f"{name}:{n}: expected 4 tab-separated columns, found {len(cols)}")
            if cols[0] in known:
                continue
            known.add(cols[0])
            group = ["Group {"]
            for lang, text in zip(LANGS, cols):
                group += ["  Text {", f"    Language = '{lang}'", f"    Value = {quote(text)}", "  }"]
            group.append("}")
            added.append("\r\n".join(group))
    if not added:
        print("add-translations: nothing new")
        return
    at = raw.find("\r\nSymbols {")
    if at < 0:
        sys.exit("add-translations: no Symbols section in the table")
    raw = raw[:at] + "\r\n" + "\r\n".join(added) + raw[at:]
    TABLE.write_bytes(raw.encode("utf-8"))
    print(f"add-translations: {len(added)} new texts")


if __name__ == "__main__":
    main(sys.argv[1:])
