#!/usr/bin/env python3
"""Checks that every Greek text of the sources that can reach the interface
has its entry in the translation table, and that no window text goes through
Qt's own lookup, which has no translator in this program.

    scripts/check-translations.py [SOURCE_ROOT]

The program's sources are every .cpp and .h file of the tree outside the
build trees and outside the tests, the benchmarks and the fuzz targets (their
texts never reach a user). In each, string literals are read as the compiler
reads them: comments skipped, adjacent literals joined, escapes resolved. A
literal holding a Greek letter needs an entry of the table whose Greek text is
the literal and whose English text is not empty.

Greek literals that never reach the interface (keys of stored formats, names
the program reads from other programs' files, letters of a transliteration)
are listed in scripts/untranslated-literals.txt, each with its file and the
reason; a listed literal that is no longer in its file is reported too, so
that the list stays true.

A call of tr() that is not the file's own helper (a lambda, function or
method named tr that goes through the table) is Qt's lookup: it returns the
Greek text as it is. So are QObject::tr, qsTr, QCoreApplication::translate
and the QT_TR_NOOP marks.

Exits with 1 and lists each finding as file:line when anything is missing.
"""
import os
import re
import sys
from pathlib import Path

ROOT = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
TABLE = ROOT / "resources" / "i18n" / "i18n.txt"
EXEMPT = ROOT / "scripts" / "untranslated-literals.txt"

# Folders whose texts never reach a user: build trees, tests, benchmarks,
# fuzz targets, the tools of the repository.
SKIP_DIRS = {".git", "build", "tests", "tools", "bench", "fuzz", "cmake", "scripts", "resources"}
GREEK = re.compile("[\u0370-\u03ff\u1f00-\u1fff]")


def read_table():
    """The Greek texts with an English one, and the findings of the table
    itself: English texts that hold Greek words."""
    text = TABLE.read_text(encoding="utf-8-sig")
    keys = set()
    findings = []
    for group in re.finditer(r"\nGroup \{(.*?)\n\}", text, re.S):
        texts = dict(re.findall(r"Language = '(\w+)'\s*\n\s*Value = '((?:[^']|'')*)'", group.group(1)))
        english = texts.get("EN", "").replace("''", "'")
        if texts.get("EL") and english.strip():
            keys.add(texts["EL"].replace("''", "'"))
            if GREEK.search(english) and not only_symbols(english):
                line = text.count("\n", 0, group.start()) + 2
                findings.append(f"{TABLE.relative_to(ROOT)}:{line}: the English text \"{english}\" is Greek")
    return keys, findings


# Greek letters that stand as mathematical symbols in every language (Δx,
# ε, φ, ΣL) and do not look like Latin ones. A text whose Greek letters are
# all such symbols, none next to another Greek letter, needs no entry.
SYMBOL_LETTERS = set("ΓΔΘΛΞΠΣΦΨΩαβγδεζηθλμξπρσςτφψω")


def only_symbols(text):
    for i, c in enumerate(text):
        if not GREEK.match(c):
            continue
        if c not in SYMBOL_LETTERS:
            return False
        if (i > 0 and GREEK.match(text[i - 1])) or (i + 1 < len(text) and GREEK.match(text[i + 1])):
            return False
    return True


SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a",
                  "b": "\b", "f": "\f", "v": "\v", "0": "\0"}


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 == len(body):
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)) if m else "x")
            i += 2 + (len(m.group(0)) if m else 0)
        elif e in "uU":
            n = 4 if e == "u" else 8
            out.append(chr(int(body[i + 2:i + 2 + n], 16)))
            i += 2 + n
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        else:
            out.append(SIMPLE_ESCAPES.get(e, e))
            i += 2
    return "".join(out)


def tokens(src):
    """The string literals of a source (adjacent ones joined) with the line
    of their first part, and the calls of tr-like lookups, as
    (kind, line, text)."""
    out = []
    i, n, line = 0, len(src), 1
    pending = None  # [line, text, end offset] of a literal that may go on
    ident_before = ""

    def flush():
        nonlocal pending
        if pending:
            out.append(("literal", pending[0], pending[1]))
            pending = None

    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = n if j < 0 else j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += src.count("\n", i, j)
            i = j
            continue
        if c == "#" and (i == 0 or src.rfind("\n", 0, i) == i - 1 or src[src.rfind("\n", 0, i) + 1:i].strip() == ""):
            # A preprocessor line: #include "…" names no text; a #define's
            # literals are read on.
            m = re.match(r"#\s*(include|pragma|error|warning|line)\b", src[i:])
            if m:
                j = i
                while True:
                    k = src.find("\n", j)
                    if k < 0:
                        j = n
                        break
                    if src[k - 1] == "\\":
                        line += 1
                        j = k + 1
                        continue
                    j = k
                    break
                i = j
                continue
            i += 1
            continue
        m = re.match(r'(u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(', src[i:])
        if m:
            end = src.find(")" + m.group(2) + '"', i + m.end())
            end = n if end < 0 else end
            body = src[i + m.end():end]
            if pending:
                pending[1] += body
            else:
                pending = [line, body]
            line += src.count("\n", i, end)
            i = end + len(m.group(2)) + 2
            continue
        m = re.match(r'(u8|u|U|L)?"', src[i:])
        if m and not (m.group(1) and ident_before and re.match(r"\w", src[i - 1])):
            j = i + m.end()
            while j < n and src[j] != '"':
                j += 2 if src[j] == "\\" else 1
            body = unescape(src[i + m.end():j])
            if pending:
                pending[1] += body
            else:
                pending = [line, body]
            i = j + 1
            continue
        if c == "'" and not (i > 0 and re.match(r"[0-9a-fA-F]", src[i - 1]) and re.match(r"[0-9a-fA-F]", src[i + 1:i + 2] or " ")):
            j = i + 1
            while j < n and src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            flush()
            i = j + 1
            continue
        m = re.match(r"[A-Za-z_]\w*", src[i:])
        if m:
            flush()
            word = m.group(0)
            out.append(("ident", line, word, i))
            ident_before = word
            i += m.end()
            continue
        flush()
        out.append(("punct", line, c, i))
        ident_before = ""
        i += 1
    flush()
    return out


# The file's own tr: a lambda, a function or a method whose body goes
# through the table.
OWN_TR = re.compile(r"(\bauto\s+tr\s*=|\bQString\s+tr\s*\(|\bstd::string\s+tr\s*\(|\bstatic\s+\w[\w:<>]*\s+tr\s*\()")
QT_LOOKUPS = {"qsTr", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TR_N_NOOP"}


def lookup_findings(src, toks):
    own = bool(OWN_TR.search(src))
    found = []
    for k, t in enumerate(toks):
        if t[0] != "ident":
            continue
        nxt = toks[k + 1] if k + 1 < len(toks) else None
        called = nxt and nxt[0] == "punct" and nxt[2] == "("
        if not called:
            continue
        prev = toks[k - 1] if k else None
        prev2 = toks[k - 2] if k > 1 else None
        qualifier = None
        if prev and prev[0] == "punct" and prev[2] == ":" and prev2 and prev2[0] == "punct" and prev2[2] == ":":
            qualifier = toks[k - 3][2] if k > 2 and toks[k - 3][0] == "ident" else ""
        member = prev and prev[0] == "punct" and prev[2] in ".>"
        if t[2] in QT_LOOKUPS:
            found.append((t[1], t[2] + "() is Qt's lookup, without a translator here"))
        elif t[2] == "translate" and qualifier in ("QCoreApplication", "QApplication", "QGuiApplication"):
            found.append((t[1], qualifier + "::translate() is Qt's lookup, without a translator here"))
        elif t[2] == "tr" and qualifier is not None and qualifier != "vialtro":
            found.append((t[1], (qualifier + "::" if qualifier else "::") + "tr() is Qt's lookup, without a translator here"))
        elif t[2] == "tr" and qualifier is None and not member and not own:
            found.append((t[1], "tr() of a QObject is Qt's lookup, without a translator here"))
    return found


def source_files():
    for folder, dirs, files in os.walk(ROOT):
        rel = Path(folder).relative_to(ROOT)
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not (rel == Path(".") and d.startswith("build")))
        for f in sorted(files):
            if f.endswith((".cpp", ".h")) and not f.endswith(("_test.cpp", "_tests.cpp")):
                yield Path(folder) / f


def read_exemptions():
    exempt = {}
    if not EXEMPT.exists():
        return exempt
    for n, line in enumerate(EXEMPT.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) != 3 or not cols[2].strip():
            sys.exit(f"{EXEMPT.relative_to(ROOT)}:{n}: expected file<TAB>literal<TAB>reason")
        exempt.setdefault(cols[0], {})[unescape(cols[1])] = n
    return exempt


# Calls whose text arguments never reach a user: the names of objects (for
# lookups and settings), the log, the developers' dumps of section curves,
# and the keys of the section window's command registry.
HIDDEN_CALLS = {"setObjectName", "LogLine", "SectionDebugMessage", "SectionCommandRegistered", "RunRegistered",
                "RunSectionCommand", "findChild", "findChildren"}
HIDDEN_SUBSCRIPTS = {"SectionCommands"}


def hidden_literals(toks):
    """The indexes of the literals that are arguments of a hidden call or
    the key of a hidden registry."""
    hidden = set()
    stack = []  # per open bracket: whether its contents are hidden
    for k, t in enumerate(toks):
        if t[0] == "punct" and t[2] in "([":
            before = toks[k - 1] if k else None
            name = before[2] if before and before[0] == "ident" else ""
            if t[2] == "[" and before and before[0] == "punct" and before[2] == ")" and k > 2:
                # SectionCommands()["…"]
                name = toks[k - 3][2] if toks[k - 3][0] == "ident" else ""
                hide = name in HIDDEN_SUBSCRIPTS
            else:
                hide = t[2] == "(" and name in HIDDEN_CALLS
            stack.append(hide or (bool(stack) and stack[-1]))
        elif t[0] == "punct" and t[2] in ")]":
            if stack:
                stack.pop()
        elif t[0] == "literal" and stack and stack[-1]:
            hidden.add(k)
    return hidden


# A file filter's descriptions are shown as they stand: each needs the table
# (a Greek literal through the lookup, or one of core/file_filters' filters).
# What stays in a literal filter is its patterns and the names of formats:
# words in capitals (PDF, DXF, CSV) and the names below.
FILTER = re.compile(r"\(\s*\*\.|\|\s*\*[.\w]|;;")
FORMAT_NAMES = {"Vialtro", "Geotiff", "Google", "Earth"}


def filter_words(text):
    """The words of a literal file filter that are neither a pattern nor a
    format's name."""
    if not FILTER.search(text):
        return []
    words = []
    for part in re.split(r"\||;;", text):
        if part.strip().startswith("*"):
            continue
        described = re.sub(r"\([^)]*\)", "", part)
        words += [w for w in re.findall(r"[A-Za-z]{2,}", described) if not w.isupper() and w not in FORMAT_NAMES]
    return words


# Calls that show a text argument as it stands, with the argument's place:
# a literal there with a Latin word is English in every interface.
SHOWN_AS_THEY_STAND = {"ReadOut": 4}


def shown_literals(toks):
    """The literals given whole as an argument that a call shows as it
    stands, as (token index, call)."""
    found = []
    for k, t in enumerate(toks):
        if t[0] != "ident" or t[2] not in SHOWN_AS_THEY_STAND or k + 1 >= len(toks) or toks[k + 1][2] != "(":
            continue
        depth, arg, start = 0, 0, k + 2
        for j in range(k + 1, len(toks)):
            c = toks[j][2] if toks[j][0] == "punct" else None
            if c in ("(", "[", "{"):
                depth += 1
            elif c in (")", "]", "}"):
                depth -= 1
                if depth == 0:
                    break
            elif c == "," and depth == 1:
                if arg == SHOWN_AS_THEY_STAND[t[2]] and j == start + 1 and toks[start][0] == "literal":
                    found.append((start, t[2]))
                arg += 1
                start = j + 1
            continue
        else:
            continue
        if arg == SHOWN_AS_THEY_STAND[t[2]] and j == start + 1 and toks[start][0] == "literal":
            found.append((start, t[2]))
    return found


def main():
    keys, findings = read_table()
    exempt = read_exemptions()
    used = set()
    for path in source_files():
        rel = path.relative_to(ROOT).as_posix()
        src = path.read_text(encoding="utf-8", errors="replace")
        toks = tokens(src)
        mine = exempt.get(rel, {})
        hidden = hidden_literals(toks)
        for k, call in shown_literals(toks):
            text = toks[k][2]
            if re.search(r"[A-Za-z]", text) and not GREEK.search(text) and text not in mine:
                findings.append(f"{rel}:{toks[k][1]}: \"{text}\" is shown as it stands by {call}(), "
                                "without the table")
            elif text in mine:
                used.add((rel, text))
        for k, t in enumerate(toks):
            if t[0] == "literal" and k not in hidden and not GREEK.search(t[2]) and filter_words(t[2]):
                if t[2] in mine:
                    used.add((rel, t[2]))
                    continue
                findings.append(f"{rel}:{t[1]}: the file filter \"{t[2]}\" shows "
                                f"\"{' '.join(filter_words(t[2]))}\" without the table")
                continue
            if t[0] != "literal" or not GREEK.search(t[2]) or k in hidden or only_symbols(t[2]):
                continue
            if "*" in mine:
                used.add((rel, "*"))
                continue
            if t[2] in keys:
                continue
            if t[2] in mine:
                used.add((rel, t[2]))
                continue
            shown = t[2].replace("\n", "\\n").replace("\r", "\\r")
            findings.append(f"{rel}:{t[1]}: no English entry for \"{shown}\"")
        for line, what in lookup_findings(src, toks):
            findings.append(f"{rel}:{line}: {what}")
    for rel, literals in exempt.items():
        for literal, n in literals.items():
            if (rel, literal) not in used:
                findings.append(f"{EXEMPT.relative_to(ROOT)}:{n}: \"{literal}\" is not in {rel} any more, "
                                "or it has an entry now")
    for f in findings:
        print(f)
    print(f"check-translations: {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
