#!/usr/bin/env python3
"""Checks that every file the program writes is a known route: each place in
the sources that opens a file for writing (std::ofstream, a QFile or QSaveFile
opened to write, fopen with "w" or "a", the export-file and atomic-file types,
the PDF, DXF, xlsx, image and video writers, std::filesystem copy and rename)
stands, by its file and function, in scripts/writer-routes.txt with how its
name is settled:

  asked    a command's file, named by the user at the save question
           (AskFileToWrite / MayWriteFiles in engine/qt/save_file_dialog):
           the function's file must call the question or one of the
           wrappers over it (WRAPPERS below, each checked to call it);
  writer   a writer that takes its name from its caller: the entry names
           the commands that call it and how those ask (the flow through a
           name passed down is listed, not followed);
  program  a file the program keeps for itself (settings, logs, caches,
           temporary files, the project's own Save), said why.

    scripts/check-writers.py [SOURCE_DIR] [--list]

Prints every writing place the list does not hold, every "asked" entry whose
file asks nothing, every wrapper that no longer asks, and every entry no
longer found, and exits with 1 when there is one. --list
prints the writing places found, one a line, as the list names them.
"""
import os
import re
import sys

PROGRAM_FOLDERS = {"tests", "fuzz", "bench", "cmake", "build"}

# A writing place: what opens a file to write, in the program's own words.
WRITES = [
    ("ofstream", re.compile(r"\bstd::ofstream\b|\bstd::fstream\b|(?<!::)\bofstream\s+\w")),
    ("QFile write", re.compile(r"(QIODevice|QFile|QSaveFile)::(WriteOnly|ReadWrite|Append|NewOnly)")),
    ("fopen", re.compile(r"\bfopen\s*\([^;]*\"[wa][b+t]*\"")),
    ("export file", re.compile(r"\bTExportFile\s+\w+\s*[({]")),
    ("atomic file", re.compile(r"\bWriteFiles?Atomically\s*\(|\bTAtomicFileWriter\s+\w+\s*[({;]|"
                               r"make_unique<(platform::)?TAtomicFileWriter>")),
    ("project file", re.compile(r"\bTKesFile::Create\s*\(")),
    ("printer's file", re.compile(r"\bsetOutputFileName\s*\(\s*[^)\s]")),
    ("PDF", re.compile(r"\bHPDF_SaveToFile\s*\(")),
    ("DXF", re.compile(r"\bTDxfWriter\s+\w+\s*[({]|\bDxfFileOpen\s*\(")),
    ("xlsx", re.compile(r"\bworkbook_new\s*\(|\bTXlsxWriter\s+\w+\s*[({]")),
    ("SaveToFile or image", re.compile(r"\.save\(\s*[^)\s]|\bSaveToFile(Bitmap|PNG|JPEG|TGA|Raw)?\s*\(\s*(FileName|file|File|Filename|path|name)\b|\bvcWriteImageFile\s*\(")),
    ("video", re.compile(r"\bAVIFileOpen\w*\s*\(|\bTAviWriter\s+\w+\s*[({]|\bOpenAviFile\s*\(")),
    ("copy or rename", re.compile(r"\b(std::)?(fs|filesystem)::(copy|copy_file|rename)\s*\(|\bQFile::(copy|rename)\s*\(")),
]

# The question itself and the wrappers over it: a command that calls one of
# these settles its name at the question.
DOOR = re.compile(r"\b(AskFileToWrite|MayWriteFiles)\s*\(")
WRAPPERS = {
    # wrapper: the file that defines it (checked to call the question)
    "ChooseCommandFile": "ui/workwindow/common_form.cpp",
    "FileDialogs().Save": "app/file_dialogs.cpp",
    "SelectFileDialog": "app/file_dialogs.cpp",
    "AskDxfFileName": "ui/dialogs/shared_dialogs.cpp",
    "AskPdfFile": "plan/ui/oriz_form_print.cpp",
    "ExecuteSaveDialog": "view3d/video/ui/video_form_client.cpp",
}

FUNCTION = re.compile(r"^(?:[\w:<>,*&~ ]+?\s+)?[*&]?((?:\w+::)*~?\w+)\s*\(")
NOT_FUNCTION = {"if", "for", "while", "switch", "return", "catch", "namespace", "struct", "class"}


def sources(source_dir):
    for root, dirs, files in os.walk(source_dir):
        rel_root = os.path.relpath(root, source_dir)
        if rel_root == ".":
            rel_root = ""
        dirs[:] = [d for d in dirs
                   if not d.startswith(".") and d not in PROGRAM_FOLDERS
                   and not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
        for name in files:
            if name.endswith((".cpp", ".cc", ".c")):
                yield (rel_root + "/" + name) if rel_root else name


def strip_comment(line):
    at = line.find("//")
    return line if at < 0 else line[:at]


def function_at(lines, index):
    """The function whose body holds lines[index]: the nearest definition
    above it that starts at the line's beginning."""
    for i in range(index, -1, -1):
        line = lines[i]
        if not line or line[0] in " \t#}/{":
            continue
        line = line.rstrip()
        m = FUNCTION.match(line)
        # A head, not a declaration: no ";" at its end unless its body is on the line.
        if m and (not line.endswith(";") or "{" in line) and m.group(1).split("::")[-1] not in NOT_FUNCTION:
            return m.group(1)
    return "(file scope)"


def writing_places(source_dir):
    """{(path, function): set of kinds}"""
    found = {}
    for path in sorted(sources(source_dir)):
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        in_block = False
        for n, raw in enumerate(lines):
            line = raw
            if in_block:
                end = line.find("*/")
                if end < 0:
                    continue
                line = line[end + 2:]
                in_block = False
            if "/*" in line and "*/" not in line[line.find("/*"):]:
                line = line[:line.find("/*")]
                in_block = True
            line = strip_comment(line)
            for kind, pattern in WRITES:
                if pattern.search(line):
                    found.setdefault((path, function_at(lines, n)), set()).add(kind)
    return found


def read_routes(source_dir):
    routes = {}
    problems = []
    name = os.path.join(source_dir, "scripts", "writer-routes.txt")
    with open(name, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 4 or parts[2] not in ("asked", "writer", "program") or not parts[3]:
                problems.append(f"scripts/writer-routes.txt:{number}: not 'path | function | asked/writer/program | how'")
                continue
            routes[(parts[0], parts[1])] = (parts[2], parts[3], number)
    return routes, problems


def main(argv):
    source_dir = "."
    listing = False
    for a in argv:
        if a == "--list":
            listing = True
        else:
            source_dir = a
    found = writing_places(source_dir)
    if listing:
        for (path, function), kinds in sorted(found.items()):
            print(f"{path} | {function} | {', '.join(sorted(kinds))}")
        return 0
    routes, problems = read_routes(source_dir)
    texts = {}

    def text(path):
        if path not in texts:
            with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
                texts[path] = f.read()
        return texts[path]

    for wrapper, path in sorted(WRAPPERS.items()):
        if not DOOR.search(text(path)):
            problems.append(f"{path}: the wrapper {wrapper} does not call the save question")
    door_words = [re.escape(w) for w in WRAPPERS]
    asks = re.compile(DOOR.pattern + "|" + "|".join(r"\b" + w + r"\s*\(" if w[-1] != ")" else w for w in door_words))
    for (path, function), kinds in sorted(found.items()):
        entry = routes.get((path, function))
        if not entry:
            problems.append(f"{path}: {function} writes a file ({', '.join(sorted(kinds))}) that no route of "
                            "scripts/writer-routes.txt names: take its name from AskFileToWrite and list it")
            continue
        how, said, number = entry
        if how == "asked" and not asks.search(text(path)):
            problems.append(f"{path}: {function} is listed as asked (line {number}) but its file asks nothing")
    for (path, function), (_, _, number) in sorted(routes.items(), key=lambda r: r[1][2]):
        if (path, function) not in found:
            problems.append(f"scripts/writer-routes.txt:{number}: {path} {function} writes nothing any more")
    for p in problems:
        print(p)
    if problems:
        print(f"check-writers: {len(problems)} writing place(s) not settled by the save question or listed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
