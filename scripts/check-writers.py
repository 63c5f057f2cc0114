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
           the commands that call it and how those ask; every call of it in
           the sources, found by the function's name, must stand in a
           function that asks (calls the question or a wrapper), in another
           listed route, or in a function whose own callers do, one call
           further up;
  passes   a function that hands a name down to a writer fed by its
           caller, and whose own callers are too far up to follow (a menu
           entry, a dialog's button, a script's binding): said where the
           name comes from;
  program  a file the program keeps for itself (settings, logs, caches,
           temporary files, the project's own Save), said why.

    scripts/check-writers.py [SOURCE_DIR] [--list]

Headers are read as well as sources (a writer defined inline). Prints every
writing place the list does not hold, every "asked" entry whose file asks
nothing, every call of a fed writer from a function that neither asks nor is
listed, every wrapper that no longer asks, and every entry no longer found,
and exits with 1 when there is one. --list
prints the writing places found, one a line, as the list names them.
"""
import os
import re
import sys

PROGRAM_FOLDERS = {"tests", "fuzz", "bench", "cmake", "build"}
SOURCE_ENDINGS = (".cpp", ".cc", ".c", ".h", ".hpp")
HEADER_ENDINGS = (".h", ".hpp")
# How far up the calls of a fed writer are followed from the function that
# calls it, looking for the question.
CALLS_UP = 2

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
NOT_FUNCTION = {"if", "for", "while", "switch", "return", "catch", "namespace", "struct", "class", "sizeof",
                "decltype", "static_assert", "alignof", "defined", "operator", "throw", "new", "delete"}
CLASS = re.compile(r"^(\s*)(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{?\s*$")
ANY_WRITE = re.compile("|".join("(?:" + pattern.pattern + ")" for _, pattern in WRITES))


def sources(source_dir):
    for root, dirs, files in os.walk(source_dir):
        rel_root = os.path.relpath(root, source_dir)
        if rel_root == ".":
            rel_root = ""
        dirs[:] = [d for d in dirs
                   if not d.startswith(".") and d not in PROGRAM_FOLDERS
                   and not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                yield (rel_root + "/" + name) if rel_root else name


def strip_comment(line):
    at = line.find("//")
    return line if at < 0 else line[:at]


def head_at(lines, i, header):
    """The name of the function whose head is lines[i], or None: a head at
    the line's beginning, or in a header one of a class's inline members
    (named with its class)."""
    raw = lines[i].rstrip()
    line = raw.lstrip()
    indent = len(raw) - len(line)
    if not line or line[0] in "#}/{" or (indent and (not header or indent > 4)):
        return None
    m = FUNCTION.match(line)
    # A head, not a declaration: no ";" at its end unless its body is on the line.
    if not m or (line.endswith(";") and "{" not in line) or m.group(1).split("::")[-1] in NOT_FUNCTION:
        return None
    if not indent:
        return m.group(1)
    if line.endswith(",") or line.startswith(("return", "else", "case")):
        return None
    for j in range(i - 1, -1, -1):
        c = CLASS.match(lines[j])
        if c and len(c.group(1)) < indent:
            return c.group(2) + "::" + m.group(1)
        if lines[j].startswith("}"):
            break
    return None


def enclosing(lines, index, header=False):
    """The function whose body holds lines[index] and the index of its head:
    the nearest definition above it that starts at the line's beginning (in
    a header, an inline member of a class too)."""
    for i in range(index, -1, -1):
        name = head_at(lines, i, header)
        if name:
            return name, i
    return "(file scope)", -1


def function_at(lines, index, header=False):
    """The name of the function whose body holds lines[index]."""
    return enclosing(lines, index, header)[0]


STRING = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])+\'')


def code_lines(text):
    """The lines of a source without its comments and string literals' text."""
    out = []
    in_block = False
    for line in text.split("\n"):
        if in_block:
            end = line.find("*/")
            if end < 0:
                out.append("")
                continue
            line = line[end + 2:]
            in_block = False
        if "/*" in line and "*/" not in line[line.find("/*"):]:
            line = line[:line.find("/*")]
            in_block = True
        out.append(strip_comment(line))
    return out


def read_sources(source_dir):
    """{path: (lines, lines without comments, text)}"""
    texts = {}
    for path in sorted(sources(source_dir)):
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        texts[path] = (text.split("\n"), code_lines(text), text)
    return texts


def writing_places(texts):
    """{(path, function): set of kinds}"""
    found = {}
    for path, (lines, code, _) in texts.items():
        header = path.endswith(HEADER_ENDINGS)
        for n, line in enumerate(code):
            if not ANY_WRITE.search(line):
                continue
            for kind, pattern in WRITES:
                m = pattern.search(line)
                # A header's declaration of a writer writes nothing.
                if m and not (header and DECLARED.match(line[:m.start()]) and "{" not in line):
                    found.setdefault((path, function_at(lines, n, header)), set()).add(kind)
    return found


def function_body(code, start):
    """The text of the function whose head is code[start], to the brace that
    closes its body."""
    depth = 0
    opened = False
    for k in range(start, len(code)):
        line = STRING.sub('""', code[k])
        for ch in line:
            if ch == "{":
                depth += 1
                opened = True
            elif ch == "}":
                depth -= 1
                if opened and depth == 0:
                    return "\n".join(code[start:k + 1])
        if not opened and line.rstrip().endswith(";"):
            break
    return "\n".join(code[start:start + 1])


# What stands before a name declared (a type and its qualifiers), not called.
DECLARED = re.compile(r"^\s*(?:(?:static|virtual|inline|explicit|constexpr|friend|const|unsigned|signed)\s+)*"
                      r"[\w:<>,*&]+[\s*&]+$")


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def calls_of(texts, name, seen_from):
    """Every call of the function name: [(path, line index)] in the files
    that can see it (seen_from: the files that declare it; a file sees it
    when it is one, includes one, or its header does); the lines defining
    or declaring such a function are no call."""
    call = re.compile(r"(?<![\w~])" + re.escape(name) + r"\s*\(")
    found = []
    for path, (lines, code, text) in texts.items():
        if name not in text or not (path in seen_from or included(texts, path) & seen_from):
            continue
        header = path.endswith(HEADER_ENDINGS)
        for n, line in enumerate(code):
            if name not in line:
                continue
            for m in call.finditer(line):
                before = line[:m.start()]
                if DECLARED.match(before) and before.strip() not in ("return", "else", "co_return", "throw", "case"):
                    continue
                head = head_at(lines, n, header)
                if head and head.split("::")[-1] == name:
                    continue
                found.append((path, n))
    return found


INCLUDED = {}


def included(texts, path):
    """The project headers a file includes, and those its own header does."""
    if path not in INCLUDED:
        names = set(INCLUDE.findall(texts[path][2]))
        stem = os.path.splitext(path)[0]
        for ending in HEADER_ENDINGS:
            if stem + ending in texts and stem + ending != path:
                names |= set(INCLUDE.findall(texts[stem + ending][2]))
                names.add(stem + ending)
        INCLUDED[path] = names
    return INCLUDED[path]


def declared_in(texts, path, function):
    """The files a function of path is seen from: path, and the headers that
    declare it: those of its class for a member, those of its folder for a
    free function."""
    parts = function.split("::")
    name = parts[-1]
    folder = os.path.dirname(path)
    call = re.compile(r"(?<![\w~])" + re.escape(name) + r"\s*\(")
    owner = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)*" + re.escape(parts[-2]) + r"\b[^;]*$", re.M) \
        if len(parts) > 1 else None
    seen = {path}
    for p, (_, code, text) in texts.items():
        if not p.endswith(HEADER_ENDINGS) or name not in text:
            continue
        if (owner.search(text) if owner else os.path.dirname(p) == folder) and any(call.search(c) for c in code):
            seen.add(p)
    return seen


NAME_PARAMETER = re.compile(r"\b(std::string|std::string_view|std::filesystem::path|fs::path|QString|char\s*\*|wchar_t\s*\*)")


def takes_a_name(texts, path, function):
    """Whether the function (at its definition in path) takes a text or a
    path among its parameters: a writer without one takes its name from its
    object, settled where that was made, not from its caller."""
    if path not in texts:
        return False
    lines, code, _ = texts[path]
    header = path.endswith(HEADER_ENDINGS)
    for n in range(len(lines)):
        if head_at(lines, n, header) == function:
            head = " ".join(code[n:n + 6])
            at = head.find("(")
            return bool(NAME_PARAMETER.search(head[at:head.find(")", at) + 1 if ")" in head[at:] else None]))
    return False


def unasked_feeds(texts, routes, asks):
    """Every call of a writer fed by its caller (one that takes a name) from
    a function that does not settle the name: [(path, caller, writer)]. A
    caller settles it when it is a listed route (a "passes" entry says how
    the name reaches it), when its body asks, or when every function calling
    it does, up to CALLS_UP calls above the writer."""
    fed = []
    for (path, function), (how, _, _) in routes.items():
        parts = function.split("::")
        # A constructor's uses are writing places of their own.
        if how == "writer" and not (len(parts) > 1 and parts[-1] == parts[-2]) and \
                takes_a_name(texts, path, function):
            fed.append((path, function))
    listed = set(routes)
    settled = {}
    callers = {}
    local_askers = {}

    def asks_in(path, head):
        """Whether the body asks, or calls a function of its own file that
        does (a dialog's own wrapper over the question)."""
        if path not in local_askers:
            lines, code, text = texts[path]
            header = path.endswith(HEADER_ENDINGS)
            names = set()
            if asks.search(text):
                for n in range(len(lines)):
                    name = head_at(lines, n, header)
                    if name and asks.search(function_body(code, n)):
                        names.add(name.split("::")[-1])
            local_askers[path] = re.compile(r"(?<![\w~])(" + "|".join(sorted(names)) + r")\s*\(") if names else None
        body = function_body(texts[path][1], head)
        return bool(asks.search(body) or (local_askers[path] and local_askers[path].search(body)))

    def calls_up(path, function):
        name = function.split("::")[-1]
        if (path, name) not in callers:
            callers[(path, name)] = [(p, *enclosing(texts[p][0], n, p.endswith(HEADER_ENDINGS)))
                                     for p, n in calls_of(texts, name, declared_in(texts, path, function))]
        return callers[(path, name)]

    def settles(path, caller, head, depth):
        key = (path, caller, depth)
        if key not in settled:
            settled[key] = True  # a call back into itself settles nothing new
            ok = (path, caller) in listed or (head >= 0 and asks_in(path, head))
            if not ok and depth < CALLS_UP and caller != "(file scope)":
                above = [c for c in calls_up(path, caller) if c[:2] != (path, caller)]
                ok = bool(above) and all(settles(p, c, h, depth + 1) for p, c, h in above)
            settled[key] = bool(ok)
        return settled[key]

    problems = []
    for path, function in fed:
        for p, caller, head in calls_up(path, function):
            if (p, caller) != (path, function) and not settles(p, caller, head, 1):
                problems.append((p, caller, function))
    return sorted(set(problems))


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
            if len(parts) != 4 or parts[2] not in ("asked", "writer", "passes", "program") or not parts[3]:
                problems.append(f"scripts/writer-routes.txt:{number}: "
                                "not 'path | function | asked/writer/passes/program | how'")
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
    sources_read = read_sources(source_dir)
    found = writing_places(sources_read)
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
    for path, caller, writer in unasked_feeds(sources_read, routes, asks):
        problems.append(f"{path}: {caller} calls {writer}, a writer fed by its caller (scripts/writer-routes.txt), "
                        f"but neither it nor its callers up to {CALLS_UP} calls above the writer ask "
                        "(AskFileToWrite or a wrapper) or are listed routes: take the name from the question")
    for (path, function), (how, _, number) in sorted(routes.items(), key=lambda r: r[1][2]):
        if how == "passes":
            lines = sources_read.get(path, ([], [], ""))[0]
            if not any(head_at(lines, n, path.endswith(HEADER_ENDINGS)) == function for n in range(len(lines))):
                problems.append(f"scripts/writer-routes.txt:{number}: {path} defines no {function} any more")
        elif (path, function) not in found:
            problems.append(f"scripts/writer-routes.txt:{number}: {path} {function} writes nothing any more")
    for p in problems:
        print(p)
    if problems:
        print(f"check-writers: {len(problems)} writing place(s) not settled by the save question or listed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
