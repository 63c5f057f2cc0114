#!/usr/bin/env python3
"""Checks that every file the program writes is a known route: each place in
the sources that opens a file for writing (std::ofstream, a QFile or QSaveFile
opened to write, fopen with "w" or "a", the export-file and atomic-file types,
the PDF, DXF, xlsx, image and video writers, POSIX open, std::filesystem copy,
rename and remove, and every class of the sources that opens the name it is
made with: a member its constructor sets from what it is given, in its list
or its body; one made to read writes nothing) stands, by its file and function, in scripts/writer-routes.txt
with how its name is settled. An entry covers the calls that write the name
it is for; a call of the same function that writes another file (a
companion, a temporary) is an entry of its own, `Function (name)`.

  asked    a command's file, named by the user at the save question
           (AskFileToWrite / MayWriteFiles in engine/qt/save_file_dialog):
           each name written must be settled at the question: assigned
           from it or from one of the wrappers over it (WRAPPERS below, each
           checked to call it; one that also opens asks only when called to
           save), filled by one, asked of in a set, or a name the function
           is given by callers that ask;
  writer   a writer that takes its name from its caller: the entry names
           the commands that call it and how those ask; every call of it in
           the sources, found by the function's name, must stand in a
           function that asks (calls the question or a wrapper), in another
           listed route, or in a function whose own callers do, one call
           further up;
  passes   a function that hands a name down to a writer fed by its
           caller, and whose own callers are too far up to follow (a menu
           entry, a dialog's button, a script's binding): said where the
           name comes from; checked to call a writer;
  program  a file the program keeps for itself (settings, logs, caches,
           temporary files), said why; where it hands its name to a
           writer fed by its caller, the name is followed to where it was
           made and must be the program's own: in one of its folders (those
           core/folders.h declares, not the user's documents and the
           folders made in them), its temporary folder or a temporary file
           of its own, or named so by every caller (OwnNames); so is
           the name it makes a stream class of the sources with (one that
           writes the name it is made with: TMyIniFile and the like); and a
           "program" entry that writes a name it is given is a writer fed
           by its caller: the name each caller hands it is followed alike
           (or settled by a question, or the caller listed). A name the
           check cannot follow is judged on a line of its own,
           `Caller (name)`.

A removal of a name that says it is a temporary (tmp, temp, scratch, probe,
partial) is no writing place only where the check follows the name to a
temporary the function made: one in the program's temporary folder or made
by mkstemp or QTemporaryFile (not one of its other folders, nor a name a
caller hands or a question settles), or a local the function makes as a
name of its own (another name with a part added) and writes itself before
the removal, at a writing place of its own or where a writer it calls
writes (a copy's source is not written; that writing is judged by its
entry); any other is a writing place like every removal.

    scripts/check-writers.py [SOURCE_DIR] [--list]

Headers are read as well as sources (a writer defined inline). Prints every
writing place the list does not hold, every "asked" entry whose file asks
nothing, every call of a fed writer from a function that neither asks nor is
listed, every wrapper that no longer asks, and every entry no longer found,
and exits with 1 when there is one. --list
prints the writing places found, one a line, as the list names them.
"""
import bisect
import os
import re
import sys

from source_calls import call_args

PROGRAM_FOLDERS = {"tests", "fuzz", "bench", "cmake", "build"}
SOURCE_ENDINGS = (".cpp", ".cc", ".c", ".h", ".hpp")
HEADER_ENDINGS = (".h", ".hpp")
# How far up the calls of a fed writer are followed from the function that
# calls it, looking for the question.
CALLS_UP = 2

# A writing place: what opens a file to write, in the program's own words.
WRITES = [
    ("ofstream", re.compile(r"\bstd::ofstream\b|\bstd::fstream\b|(?<!::)\bofstream\s+\w")),
    ("QFile write", re.compile(r"\b(?:QIODevice|QIODeviceBase|QFile|QSaveFile|QFileDevice)(?:::OpenModeFlag)?::"
                               r"(?:WriteOnly|ReadWrite|Append|NewOnly|Truncate)\b")),
    ("fopen", re.compile(r"\b(?:fopen|freopen|_wfopen)\s*\([^;]*,\s*(?:\"(?:[wa]|r[bt]*\+)|(?!\")[A-Za-z_(])")),
    ("open", re.compile(r"(?<![\w.>])::open(?:at)?\s*\([^;]*\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b|"
                        r"(?<![\w.>])::open(?:at)?\s*\([^,;]*,\s*(?!O_RDONLY\b)[a-z_]\w*\s*[|),]|"
                        r"(?<![\w.>:])creat\s*\(")),
    ("export file", re.compile(r"\bTExportFile\s+\w+\s*[({]")),
    ("atomic file", re.compile(r"\bWriteFiles?Atomically\s*\(|\bTAtomicFileWriter\s+\w+\s*[({;]|"
                               r"make_unique<(platform::)?TAtomicFileWriter>")),
    ("project file", re.compile(r"\bTKesFile::Create\s*\(")),
    ("printer's file", re.compile(r"\bsetOutputFileName\s*\(\s*(?!QString\s*\(\s*\)\s*\))[^)\s]")),
    ("PDF", re.compile(r"\bHPDF_SaveToFile\s*\(")),
    ("DXF", re.compile(r"\bTDxfWriter\s+\w+\s*[({]|\bDxfFileOpen\s*\(")),
    ("xlsx", re.compile(r"\bworkbook_new\s*\(|\bTXlsxWriter\s+\w+\s*[({]")),
    ("SaveToFile or image", re.compile(r"(?:\.|->)\s*save\s*\(\s*[^)\s]|\bSaveToFile(Bitmap|PNG|JPEG|TGA|Raw)?\s*\(\s*(FileName|file|File|Filename|path|name)\b|\bvcWriteImageFile\s*\(")),
    ("video", re.compile(r"\bAVIFileOpen\w*\s*\(|\bTAviWriter\s+\w+\s*[({]|\bOpenAviFile\s*\(")),
    ("copy or rename", re.compile(r"\b(std::)?(fs|filesystem)::(copy|copy_file|rename)\s*\(|\bQFile::(copy|rename)\s*\(|"
                                  r"\bstd::rename\s*\(|(?<![\w.>:])::rename(?:at2?)?\s*\(")),
    # A file removed is a file replaced by nothing (a temporary the function
    # made itself is no writing place: see removes_its_temporary).
    ("remove", re.compile(r"\b(?:std::)?(?:fs|filesystem)::remove(?:_all)?\s*\(|\bQFile::remove\s*\(|"
                          r"(?<![\w.>:])::unlink\s*\(")),
]
# A removed name that says it is a temporary; one is left out of the writing
# places only where the check follows it to a temporary the function made.
TEMPORARY_WORD = re.compile(r"(?i:te?mp|scratch|probe|partial)")
# What makes a name in the program's own temporary folder or a temporary
# file of its own.
TEMPORARY_SOURCE = re.compile(r"\b(?:temp_directory_path|QDir::tempPath|"
                              r"QStandardPaths::writableLocation\s*\(\s*QStandardPaths::TempLocation(?=\s*\))|"
                              r"mk(?:o?s)?temps?|mkdtemp|QTemporaryFile|QTemporaryDir)\b")
# The file that declares the program's own folders (`extern TPath
# SettingsFolder;`): a name made in one of them is the program's.
FOLDERS_FILE = "core/folders.h"
# The user's documents folder: the folders made in it are the user's, not the
# program's.
USER_FOLDER = "DocumentsFolder"
# A stream class made with one of these modes reads.
READ_MODE = re.compile(r"\b(?:fmRead|QIODevice(?:Base)?::ReadOnly|std::ios(?:_base)?::in)\b(?!\s*\|)")
# Words that stand in every writing place of a kind: a line without one is
# not searched for it.
KEYS = {"ofstream": ("fstream",), "QFile write": ("WriteOnly", "ReadWrite", "Append", "NewOnly", "Truncate"),
        "fopen": ("fopen",), "open": ("::open", "creat"), "export file": ("TExportFile",),
        "atomic file": ("Atomically", "TAtomicFileWriter"), "project file": ("TKesFile::Create",),
        "printer's file": ("setOutputFileName",), "PDF": ("HPDF_SaveToFile",), "DXF": ("TDxfWriter", "DxfFileOpen"),
        "xlsx": ("workbook_new", "TXlsxWriter"), "SaveToFile or image": ("save", "SaveToFile", "vcWriteImageFile"),
        "video": ("AVIFileOpen", "TAviWriter", "OpenAviFile"), "copy or rename": ("copy", "rename"),
        "remove": ("remove", "unlink")}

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


def writing_places(texts, writes=None):
    """{(path, function): [(line index, kind, name written)]}, each place's
    calls in the order of its lines; the head's index under HEADS."""
    found = {}
    writes = writes or WRITES
    for path, (lines, code, text) in texts.items():
        kinds = [(kind, pattern, KEYS.get(kind, (kind,))) for kind, pattern in writes if kind_in(path, text, kind)]
        if not kinds:
            continue
        header = path.endswith(HEADER_ENDINGS)
        # Only the lines holding a word of one of the kinds are searched.
        words = re.compile("|".join(re.escape(k) for _, _, keys in kinds for k in keys))
        for n, line in enumerate(code):
            if not words.search(line):
                continue
            for kind, pattern, keys in kinds:
                if not any(k in line for k in keys):
                    continue
                m = pattern.search(line)
                # A header's declaration of a writer writes nothing, nor a
                # stream made to read.
                if m and not (header and DECLARED.match(line[:m.start()]) and "{" not in line) and \
                        not (kind not in KEYS and READ_MODE.search(" ".join(code[n:n + 3])[m.start():].split(";")[0])):
                    function, head = enclosing(lines, n, header)
                    HEADS[(path, function)] = head
                    name = written_name(code, head, n, m, kind)
                    found.setdefault((path, function), []).append((n, kind, name))
    return found


HEADS = {}
KINDS_IN = {}


def kind_in(path, text, kind):
    """Whether a source holds a word of every writing place of the kind."""
    if (path, kind) not in KINDS_IN:
        KINDS_IN[(path, kind)] = any(k in text for k in KEYS.get(kind, (kind,)))
    return KINDS_IN[(path, kind)]


CONVERSIONS = re.compile(r"^(?:QString::fromStdString|QString::fromUtf8|QString::fromLocal8Bit|"
                         r"(?:std::)?(?:filesystem|fs)::u8path|(?:std::)?(?:filesystem|fs)::path|QString|"
                         r"std::string|QFile::encodeName|std::move|QDir::toNativeSeparators)\s*[({](.*)[)}]$", re.S)
SUFFIXES = re.compile(r"(?:\.|->)\s*(?:c_str|toStdString|string|u8string|native|toLocal8Bit|constData|data|toUtf8|"
                      r"generic_string|toStdWString|wstring)\s*\(\s*\)$")
CHAIN = re.compile(r"[A-Za-z_]\w*(?:\s*(?:\.|->)\s*[A-Za-z_]\w*|\s*\[[^\]]*\])*")


def plain_name(text):
    """The name an argument gives without the conversions around it
    (`QString::fromStdString(name).toStdString()` is `name`)."""
    t = " ".join(text.split())
    prev = None
    while prev != t:
        prev = t
        t = SUFFIXES.sub("", t).strip()
        m = CONVERSIONS.match(t)
        if m and call_args(t, t.index(m.group(1), len(t) - len(m.group(1)) - 1) - 1)[0] == m.group(1).strip():
            t = m.group(1).strip()
        t = re.sub(r"^(?:\*|&|this\s*->\s*)", "", t).strip()
    return re.sub(r"\s+", "", t)


def last_part(name):
    """A chain's last member (`Items[i].FileName` is `FileName`), or None for
    a name that is worked out (`name + ".mtl"`)."""
    if not CHAIN.fullmatch(name):
        return None
    return re.split(r"\.|->", re.sub(r"\[[^\]]*\]", "", name))[-1]


def written_name(code, head, n, m, kind):
    """The name a writing place writes: the argument that names the file."""
    joined = " ".join(code[n:n + 4])
    line = code[n]
    body = function_body(code, head) if head >= 0 else joined
    if kind == "QFile write":
        # `file.open(QIODevice::WriteOnly)`: the name the file was made with.
        o = list(re.finditer(r"([A-Za-z_]\w*)\s*(?:\.|->)\s*open\s*\(", line[:m.start()]))
        if o:
            obj = o[-1].group(1)
            d = re.search(r"\b(?:QFile|QSaveFile)\s+" + obj + r"\s*([({])|\b" + obj +
                          r"\s*(?:\.|->)\s*setFileName\s*(\()", body)
            if d:
                at = d.start(1) if d.group(1) else d.start(2)
                return plain_name(call_args(body, at)[0])
        d = re.search(r"\b(?:QFile|QSaveFile)\s*(?:\w+\s*)?([({])", line)
        return plain_name(call_args(line, d.start(1))[0]) if d else ""
    rest = joined[m.start():]
    if kind == "ofstream":
        d = re.match(r"(?:std::)?f?o?fstream\s*(?:[A-Za-z_]\w*\s*)?([({])", rest)
        if d:
            return plain_name(call_args(rest, d.start(1))[0])
        v = re.match(r"(?:std::)?f?o?fstream\s+([A-Za-z_]\w*)\s*;", rest)
        if v:
            o = re.search(r"\b" + v.group(1) + r"\s*\.\s*open\s*(\()", body)
            if o:
                return plain_name(call_args(body, o.start(1))[0])
        return ""
    if kind not in KEYS:
        # A stream class of the sources: the name it is made with, the
        # first of what its making is given (`TIni ini{name}` too); one
        # made with no name (`TIni ini(fs::path(), text)`) writes none.
        d = re.search(r"[({]", rest[m.end() - m.start() - 1:])
        at = m.end() - m.start() - 1 + d.start() if d else -1
    else:
        at = rest.find("(")
    if at < 0:
        return ""
    args = call_args(rest, at)
    if kind == "copy or rename":
        return plain_name(args[1] if len(args) > 1 else args[0])
    if kind not in KEYS and args and NO_NAME.fullmatch(args[0].strip()):
        return args[0].strip()
    return plain_name(args[0])


def parameter_texts(code, head):
    """The parameters of the function whose head is code[head], in their
    order, each as written without its default."""
    if head < 0:
        return []
    text = " ".join(code[head:head + 8])
    m = FUNCTION.match(text.strip())
    at = text.find("(", text.find(m.group(1)) if m else 0)
    return [a.split("=")[0].strip() for a in call_args(text, at) if a.strip() and a.strip() != "void"]


def parameter_list(code, head):
    """The parameters' names in their order, "" for one without."""
    return [(w[-1] if len(w) > 1 else "") for w in (re.findall(r"[A-Za-z_]\w*", a) for a in parameter_texts(code, head))]


def parameter_types(code, head):
    """The parameters' declared types in their order ("" where the check
    cannot tell)."""
    return [(w.group(1).strip() if w else "") for w in
            (re.match(r"(.*?)[\s&*]*\b[A-Za-z_]\w*\s*$", a) for a in parameter_texts(code, head))]


def other_overload(texts, writer_path, writer_head, index, caller_path, caller_head, argument):
    """Whether a call hands, where the writer takes a name, an argument of
    the caller's that is no name (a stream, an object): a call of another
    function of the writer's name."""
    kinds = parameter_types(texts[writer_path][1], writer_head)
    if index >= len(kinds) or not NAME_PARAMETER.search(kinds[index] + " "):
        return False
    names = parameter_list(texts[caller_path][1], caller_head)
    if argument not in names:
        return False
    kind = parameter_types(texts[caller_path][1], caller_head)[names.index(argument)]
    return bool(kind) and not NAME_PARAMETER.search(kind + " ")


def parameters(code, head):
    """The names of the parameters of the function whose head is code[head]."""
    return {n for n in parameter_list(code, head) if n}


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
        if not (path in seen_from or included(texts, path) & seen_from) or name not in text:
            continue
        header = path.endswith(HEADER_ENDINGS)
        joined, starts = joined_code(path, code)
        for n in sorted({bisect.bisect_right(starts, m.start()) - 1 for m in call.finditer(joined)}):
            line = code[n]
            for m in call.finditer(line):
                before = line[:m.start()]
                if DECLARED.match(before) and before.strip() not in ("return", "else", "co_return", "throw", "case"):
                    continue
                # The head itself is no call; a call in a body on the head's
                # line is (`bool Load() { return Load(Folder); }`).
                head = head_at(lines, n, header)
                brace = line.find("{")
                if head and head.split("::")[-1] == name and (brace < 0 or m.start() < brace):
                    continue
                found.append((path, n))
    return found


INCLUDED = {}
JOINED = {}


def joined_code(path, code):
    """A source's lines without comments as one text, and where each line
    starts in it."""
    if path not in JOINED:
        starts, at = [], 0
        for line in code:
            starts.append(at)
            at += len(line) + 1
        JOINED[path] = ("\n".join(code), starts)
    return JOINED[path]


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


def settler(texts, routes, asks):
    """settles(path, caller, head, depth): whether the caller settles a name
    it hands to a writer, by asking, by being listed, or by every function
    calling it doing so, up to CALLS_UP calls above the writer; and
    calls_up(path, function): the functions calling one."""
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
                bodies = [(name.split("::")[-1], function_body(code, n)) for n in range(len(lines))
                          for name in [head_at(lines, n, header)] if name]
                # A helper that calls one that asks asks too.
                grown = True
                while grown:
                    calls = re.compile(r"(?<![\w~])(" + "|".join(sorted(names)) + r")\s*\(") if names else None
                    before = len(names)
                    names |= {name for name, body in bodies
                              if asks.search(body) or (calls and calls.search(body.split("{", 1)[-1]))}
                    grown = len(names) > before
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

    return settles, calls_up, asks_in


def unasked_feeds(texts, routes, asks, auto_fed=(), own_names=None, found=None, named=None, used_named=None):
    """Every call of a writer fed by its caller (one that takes a name) from
    a function that does not settle the name: [(path, caller, writer, name)].
    A caller settles it when it is a listed route (a "passes" entry says how
    the name reaches it), when its body asks, or when every function calling
    it does, up to CALLS_UP calls above the writer; a "program" entry that
    calls it only when the name it hands is the program's own (own_names),
    else its name is given. The fed writers are the listed writers that
    take a name and every function the sources define that writes a name
    it is given (auto_fed)."""
    fed = set(auto_fed)
    for (path, function), (how, _, _) in routes.items():
        parts = function.split("::")
        # A constructor's uses are writing places of their own.
        if how == "writer" and not (len(parts) > 1 and parts[-1] == parts[-2]) and \
                takes_a_name(texts, path, function):
            fed.add((path, function))
    settles, calls_up, asks_in = settler(texts, routes, asks)
    problems = []
    for path, function in sorted(fed):
        for p, caller, head in calls_up(path, function):
            if (p, caller) == (path, function):
                continue
            caller_how = routes.get((p, caller), ("",))[0]
            # A "program" entry's name, and the name an unlisted caller hands
            # to a writer of the program's own files, are followed to where
            # they were made (the latter may be settled by a question too).
            program = caller_how == "program" or (routes.get((path, function), ("",))[0] == "program" and not caller_how)
            if own_names and program and not (head >= 0 and asks_in(p, head)):
                for name in handed_names(texts, path, function, p, head, (found or {}).get((path, function), [])):
                    # A name the check cannot follow, judged on a line of
                    # its own (`Caller (name)`).
                    if named and (p, caller, name) in named:
                        if used_named is not None:
                            used_named.add((p, caller, name))
                        continue
                    if not own_names.own(p, caller, head, name) and (caller_how or not settles(p, caller, head, 1)):
                        problems.append((p, caller, function, name))
            elif not settles(p, caller, head, 1):
                problems.append((p, caller, function, None))
    return sorted(set(problems), key=lambda r: r[:3] + (r[3] or "",))


def handed_names(texts, path, function, caller_path, caller_head, calls):
    """The names a caller hands to a writer: at each of its calls, the
    argument of the parameter the writer writes (its first, when the check
    cannot tell)."""
    lines, code, _ = texts[path]
    header = path.endswith(HEADER_ENDINGS)
    head = next((n for n in range(len(lines)) if head_at(lines, n, header) == function), -1)
    roots = {re.split(r"\.|->|\[", n)[0] for _, _, n in calls}
    index = next((i for i, n in enumerate(parameter_list(code, head)) if n in roots), 0)
    body = function_body(texts[caller_path][1], caller_head) if caller_head >= 0 else ""
    call = re.compile(r"(?<![\w~])" + re.escape(function.split("::")[-1]) + r"\s*\(")
    out = []
    names = parameter_list(code, head)
    for m in call.finditer(body):
        args = [a for a in call_args(body, m.end() - 1) if a]
        # A call with more arguments calls another function of that name.
        if head >= 0 and len(args) > len(names):
            continue
        name = plain_name(args[index]) if len(args) > index else ""
        if not other_overload(texts, path, head, index, caller_path, caller_head, name):
            out.append(name)
    return out


def read_routes(source_dir):
    """{(path, function): entry} and, for an entry that names the file a
    call writes (`Function (name)`), {(path, function, name): entry}."""
    routes = {}
    named = {}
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
            m = re.fullmatch(r"(\S+)\s*\((.+)\)", parts[1])
            if m:
                named[(parts[0], m.group(1), plain_name(m.group(2)))] = (parts[2], parts[3], number)
            else:
                routes[(parts[0], parts[1])] = (parts[2], parts[3], number)
    return routes, named, problems


class Asks:
    """The calls of the save question and of its wrappers; a wrapper that
    also opens (ChooseCommandFile, SelectFileDialog) asks only when called
    to save."""
    # wrapper: which argument says save (counted from 0)
    SAVE_ARGUMENT = {"ChooseCommandFile": 0, "SelectFileDialog": 5}

    def __init__(self, wrappers):
        words = [re.escape(w) if w.endswith(")") else r"\b" + re.escape(w) + r"\s*\(" for w in wrappers]
        self.pattern = re.compile(DOOR.pattern + "|" + "|".join(words))

    def finditer(self, text):
        for m in self.pattern.finditer(text):
            word = re.match(r"\w+", m.group(0)).group(0)
            if word in self.SAVE_ARGUMENT:
                args = call_args(text, m.end() - 1)
                at = self.SAVE_ARGUMENT[word]
                if len(args) <= at or args[at] != "true":
                    continue
            yield m

    def search(self, text):
        return next(self.finditer(text), None)


def statement_at(text, at):
    """The statement holding text[at]: from the end of the one before to
    its semicolon."""
    start = max(text.rfind(";", 0, at), text.rfind("{", 0, at), text.rfind("}", 0, at)) + 1
    end = text.find(";", at)
    return text[start:end if end >= 0 else len(text)], start


def asked_names(text, asks):
    """The last parts of the names a text settles at the question: assigned
    from it (`name = AskFileToWrite(...)`), filled by a wrapper's argument
    (`SelectFileDialog(name, ...)`), or asked of in a set (`MayWriteFiles`
    of a list the name was put into)."""
    out = set()
    for m in asks.finditer(text):
        stmt, start = statement_at(text, m.start())
        before = stmt[:m.start() - start]
        for t in re.finditer(r"(" + CHAIN.pattern + r")\s*=(?!=)", before):
            if last_part(t.group(1)):
                out.add(last_part(t.group(1)))
        d = re.search(r"\b([A-Za-z_]\w*)\s*[({]\s*$", before)
        if d and re.search(r"\w[\w:<>]*[\s&*]+" + d.group(1) + r"\s*[({]\s*$", before):
            out.add(d.group(1))
        for arg in call_args(text, m.end() - 1):
            items = call_args(arg, 0) if arg.startswith("{") else [arg]
            for item in items:
                name = plain_name(item)
                part = last_part(name)
                if not part:
                    continue
                out.add(part)
                # A list asked of: what was put into it.
                for e in re.finditer(r"\b" + re.escape(part) + r"\s*(?:<<\s*|\.\s*(?:push_back|emplace_back|append)\s*(?=\())",
                                     text):
                    if text[e.end()] == "(":
                        put = call_args(text, e.end())[0]
                    else:
                        put = re.split(r"<<|;", text[e.end():], 1)[0]
                    if last_part(plain_name(put)):
                        out.add(last_part(plain_name(put)))
    return out


def put_into(body, part):
    """The names put into a list of names (`files.emplace_back(name, ...)`)."""
    out = []
    for e in re.finditer(r"\b" + re.escape(part) + r"\s*\.\s*(?:push_back|emplace_back|append)\s*(\()", body):
        args = call_args(body, e.start(1))
        first = args[0]
        if first.startswith("{"):
            first = call_args(first, 0)[0]
        out.append(plain_name(first))
    return out


def wrapper_types(texts, found):
    """The classes of ours that open a file for writing of the name they are
    made with: a constructor that writes a name it is given, or a function
    of the class that writes a member a constructor (its own or its base's)
    set from its parameter. Making one is a writing place."""
    ctors = {}

    def ctor_texts(cls):
        if cls not in ctors:
            head = re.compile(r"\b" + cls + r"::" + cls + r"\s*\(")
            # Its parameters, what it initialises and its body.
            ctors[cls] = [text[m.end() - 1:text.find("\n}", m.end())]
                          for p, (_, _, text) in texts.items() if cls + "::" + cls in text
                          for m in head.finditer(text)]
        return ctors[cls]

    def sets(cls, name, depth=0):
        for ctor in ctor_texts(cls):
            # Set in its body from what it is given.
            given = {w for a in call_args(ctor, 0) for w in re.findall(r"[A-Za-z_]\w*", a.split("=")[0])[-1:]}
            assigned = re.search(r"[;{]\s*" + re.escape(name) + r"\s*=\s*([^;]+);", ctor)
            if re.search(r"[:,]\s*" + re.escape(name) + r"\s*[({]\s*(?:std::move\s*\()?[A-Za-z_]", ctor) or \
                    assigned and set(re.findall(r"[A-Za-z_]\w*", assigned.group(1))) & given:
                return True
            if depth < 2:
                for base in re.findall(r"[:,]\s*(?:\w+::)*([A-Z]\w*)\s*\(\s*[A-Za-z_]", ctor):
                    if base != cls and sets(base, name, depth + 1):
                        return True
        return False

    out = {}
    for (path, function), calls in found.items():
        parts = function.split("::")
        if len(parts) < 2:
            continue
        cls = parts[-2]
        if parts[-1] == cls:
            head = HEADS.get((path, function), -1)
            params = parameters(texts[path][1], head)
            if any(re.split(r"\.|->|\[", n)[0] in params for _, _, n in calls):
                out[cls] = path
            continue
        for _, _, name in calls:
            if re.fullmatch(r"[A-Za-z_]\w*", name or "") and sets(cls, name):
                out[cls] = path
    return out


class OwnNames:
    """Follows a name to where it was made, to tell whether it is the
    program's own: made in one of the program's folders (a variable
    FOLDERS_FILE declares, or a function of it without a parameter), in
    its temporary folder or by a temporary file
    of its own (TEMPORARY_SOURCE), returned so by a function of the
    sources, a member of one of the stream classes that open the name they
    are made with (each making is a writing place of its own, checked
    there), or a parameter that every caller hands such a name or asks of.
    A name is followed from its leftmost part (`Folder / Name.filename()`
    is in Folder) through the locals it was made from, up to a few steps."""
    STEPS = 8

    def __init__(self, texts, types, calls_up, settles, named=None, used_named=None, temporaries_only=False):
        self.texts = texts
        self.types = set(types)
        self.calls_up = calls_up
        self.settles = settles
        # The names judged on a line of their own (`Caller (name)`), and
        # those of them the check came to.
        self.named = named or {}
        self.used_named = used_named if used_named is not None else set()
        folders = texts.get(FOLDERS_FILE, ([], [], ""))[2]
        # Its variables, and the functions without a parameter it declares
        # (`TPath ThumbnailCacheFolder();`); not the user's documents
        # folder, nor those its source makes in it (the export folders).
        self.folders = set(re.findall(r"\bextern\s+(?:const\s+)?(?:\w+::)*\w+\s+(\w+)\s*;", folders)) | \
            set(re.findall(r"^(?:\w+::)*\w+\s+(\w+)\s*\(\s*\)\s*;", folders, re.M))
        made = texts.get(os.path.splitext(FOLDERS_FILE)[0] + ".cpp", ([], [], ""))[2]
        users = {USER_FOLDER}
        grown = True
        while grown:
            before = len(users)
            users |= {m.group(1) for m in re.finditer(r"^\s*(\w+)\s*=\s*([^;]+);", made, re.M)
                      if set(re.findall(r"\w+", m.group(2))) & users}
            grown = len(users) > before
        self.folders -= users
        # Followed to a temporary the program made, and nothing else: not
        # its folders, nor a stream's name, nor a name callers hand.
        self.temporaries_only = temporaries_only
        if temporaries_only:
            self.folders, self.types = set(), set()
        self.definitions = {}
        self.seen = {}

    def body(self, path, head):
        return function_body(self.texts[path][1], head) if head >= 0 else ""

    def defined(self, name):
        """The functions of the sources of that name: [(path, function, head)]."""
        if name not in self.definitions:
            out = []
            for path, (lines, _, text) in self.texts.items():
                if name + "(" not in text and name + " (" not in text:
                    continue
                header = path.endswith(HEADER_ENDINGS)
                for n, line in enumerate(lines):
                    if name in line:
                        f = head_at(lines, n, header)
                        if f and f.split("::")[-1] == name:
                            out.append((path, f, n))
            self.definitions[name] = out
        return self.definitions[name]

    def own(self, path, function, head, name, steps=0):
        key = (path, function, name)
        if key in self.seen:
            return self.seen[key]
        self.seen[key] = False  # a name made from itself is made from nothing
        self.seen[key] = bool(steps < self.STEPS and self.follow(path, function, head, name, steps))
        return self.seen[key]

    def follow(self, path, function, head, name, steps):
        if NO_NAME.fullmatch(name):
            return True
        choice = choices(name)
        if choice:
            return all(self.own(path, function, head, c if NO_NAME.fullmatch(c) else plain_name(c), steps + 1)
                       for c in choice)
        left = leftmost(name)
        while left.startswith("(") and call_args(left, 0) and len(call_args(left, 0)) == 1 and \
                left.endswith(")") and left[1:-1].strip() == call_args(left, 0)[0]:
            left = leftmost(left[1:-1])
        if not left:
            return False
        if plain_name(left) != re.sub(r"\s+", "", left):
            return self.own(path, function, head, plain_name(left), steps + 1)
        first = re.match(r"(?:\w+::)*(\w+)", left)
        if first and first.group(1) in self.folders or re.match(r"(?:\w+::)*(?:" + TEMPORARY_SOURCE.pattern + ")", left):
            return True
        body = self.body(path, head)
        call = re.fullmatch(r"((?:[A-Za-z_]\w*\s*(?:\.|->|::)\s*)*)([A-Za-z_]\w*)\s*\(.*\)", left, re.S)
        if call:
            # A function's result: every name it returns; a member of a
            # name the sources do not define (`name.filename()`) is in the
            # name's folder.
            defs = self.defined(call.group(2))
            # Its own file's or class's, where it has one of that name.
            near = [d for d in defs if d[0] == path or d[1].split("::")[:-1] == function.split("::")[:-1] != []]
            defs = near or defs
            # Of overloads, those taking as many arguments.
            given = [a for a in call_args(left, left.index("(", call.start(2))) if a]
            counted = [d for d in defs if len(parameter_list(self.texts[d[0]][1], d[2])) == len(given)]
            defs = counted or defs
            results = [(p, f, h, r.strip()) for p, f, h in defs
                       for r in re.findall(r"\breturn\s+([^;]+);", self.body(p, h))]
            if results:
                return all(self.own(p, f, h, plain_name(r), steps + 1) for p, f, h, r in results)
            if not re.search(r"(?:\.|->)\s*$", call.group(1)):
                return False
            left = re.sub(r"\s*(?:\.|->)\s*$", "", call.group(1))
        root = re.split(r"\.|->|\[", left)[0]
        if not re.fullmatch(r"[A-Za-z_]\w*", root):
            return False
        if root != left:
            # A member of a local or a parameter: what the function sets it
            # to, or what its class does.
            chain = re.escape(left).replace(r"\.", r"\s*\.\s*").replace(r"\-\>", r"\s*->\s*")
            assigned = re.search(r"(?<![\w.>])" + chain + r"\s*=(?!=)\s*([^;]+);", body)
            if assigned:
                return self.own(path, function, head, plain_name(assigned.group(1)), steps + 1)
            kind = self.type_of(path, head, body, root)
            field = re.match(re.escape(root) + r"\s*(?:\.|->)\s*([A-Za-z_]\w*)", left)
            if kind and field:
                return self.member(kind, field.group(1), steps)
        # A local: what it was made from (its declaration, with its type).
        made = declaration(body, root)
        if made:
            # Made as a temporary, or filled by one (`mkstemp(name.data())`).
            if TEMPORARY_SOURCE.search(made.group(1)) or \
                    re.search(r"(?:" + TEMPORARY_SOURCE.pattern + r")\s*\(\s*&?" + re.escape(root) + r"\b", body):
                return True
            init = made.group(2) or made.group(3)
            return bool(init) and self.own(path, function, head, plain_name(init), steps + 1)
        params = parameters(self.texts[path][1], head)
        if root in params:
            return self.handed(path, function, head, root, steps)
        # A member: a stream class's own name, or what it is set from.
        parts = function.split("::")
        if len(parts) > 1 and parts[-2] in self.types:
            return True
        sets = [(m.group(1) or m.group(2), m.start()) for m in
                re.finditer(r"\b" + re.escape(root) + r"\s*=(?!=)\s*([^;]+);|[:,]\s*" + re.escape(root) +
                            r"\s*[({]([^;{}]*)[)}]", self.texts[path][2])]
        lines = self.texts[path][0]
        out = []
        for value, at in sets:
            n = self.texts[path][2].count("\n", 0, at)
            f, h = enclosing(lines, n, path.endswith(HEADER_ENDINGS))
            out.append(self.own(path, f, h, plain_name(value), steps + 1))
        return bool(out) and all(out)

    def type_of(self, path, head, body, root):
        """The class a local or a parameter of the function is of, or None."""
        made = re.search(r"(?:^|[;{}(]\s*)(?:const\s+)?((?:\w+::)*([A-Z]\w*))[\s&*]+" + re.escape(root) + r"\s*[;({=]",
                         body, re.M)
        if made:
            return made.group(2)
        names = parameter_list(self.texts[path][1], head)
        if root in names:
            kind = re.findall(r"\b([A-Z]\w*)\b", parameter_types(self.texts[path][1], head)[names.index(root)])
            return kind[-1] if kind else None
        return None

    def member(self, cls, name, steps):
        """Whether every value the class's functions give its member is the
        program's own name (a stream class's own name is checked where it is
        made)."""
        if cls in self.types:
            return True
        out = []
        for path, (lines, _, text) in self.texts.items():
            if cls not in text:
                continue
            # Its declaration's own value (`std::filesystem::path File = ...;`).
            for d in re.finditer(r"\b(?:struct|class)\s+" + re.escape(cls) + r"\b[^;{]*\{", text):
                block = text[d.end():text.find("\n};", d.end())]
                for v in re.finditer(r"[\w:>&*]\s+" + re.escape(name) + r"\s*(?:=\s*([^;]+)|\{([^;]*)\})\s*;", block):
                    out.append(self.own(path, cls, -1, plain_name(v.group(1) or v.group(2)), steps + 1))
            if cls + "::" not in text:
                continue
            for m in re.finditer(r"\b" + re.escape(name) + r"\s*=(?!=)\s*([^;]+);|[:,]\s*" + re.escape(name) +
                                 r"\s*[({]([^;{}]*)[)}]", text):
                f, h = enclosing(lines, text.count("\n", 0, m.start()), path.endswith(HEADER_ENDINGS))
                if f.split("::")[:-1][-1:] == [cls]:
                    out.append(self.own(path, f, h, plain_name(m.group(1) or m.group(2)), steps + 1))
        return bool(out) and all(out)

    def handed(self, path, function, head, parameter, steps):
        """Whether every caller of the function hands, for the parameter, a
        name of the program's own or one its question settles."""
        names = parameter_list(self.texts[path][1], head)
        if parameter not in names or self.temporaries_only:
            return False
        index = names.index(parameter)
        # Another of its name (an overload) calling it is a caller.
        above = [c for c in self.calls_up(path, function) if c != (path, function, head)]
        call = re.compile(r"(?<![\w~])" + re.escape(function.split("::")[-1]) + r"\s*\(")
        # A call with more arguments, or fewer than those without a default,
        # calls another of that name.
        head_text = " ".join(self.texts[path][1][head:head + 8])
        at = head_text.find("(", head_text.find(function.split("::")[-1]))
        required = len([a for a in call_args(head_text, at) if a.strip() and "=" not in a]) if at >= 0 else 0
        handed = 0
        for p, caller, h in above:
            body = self.body(p, h)
            args = [a for m in call.finditer(body) for a in [[x for x in call_args(body, m.end() - 1) if x]]
                    if max(required, index + 1) <= len(a) <= len(names)]
            if not args:
                continue
            handed += 1
            if self.settles(p, caller, h, 1):
                continue
            args = [a for a in args if not other_overload(self.texts, path, head, index, p, h, plain_name(a[index]))]
            judged = {plain_name(a[index]) for a in args} & {n for q, f, n in self.named if (q, f) == (p, caller)}
            self.used_named |= {(p, caller, n) for n in judged}
            if not all(self.own(p, caller, h, plain_name(a[index]), steps + 1) for a in args
                       if plain_name(a[index]) not in judged):
                return False
        return handed > 0



def declaration(body, root):
    """A local's declaration in a function's body: group 1 the whole, 2 or
    3 what it is made from; or None."""
    return re.search(r"(?:^|[;{}(]\s*)((?:const\s+)?[\w:<>]+[\s&*]+" + re.escape(root) +
                     r"\s*(?:=\s*([^;]+)|[({]([^;]*)[)}])?\s*;)", body, re.M)


def written_parameters(texts, found, name):
    """The places among its parameters of the names a function of that
    name writes at its own writing places (a copy's source, say, is no
    such place)."""
    out = set()
    for (path, function), calls in found.items():
        if function.split("::")[-1] != name or (path, function) not in HEADS:
            continue
        roots = {re.split(r"\.|->|\[", n)[0] for _, k, n in calls if k != "remove"}
        out |= {i for i, p in enumerate(parameter_list(texts[path][1], HEADS[(path, function)])) if p and p in roots}
    return out


def removes_its_temporary(texts, found, temporaries, hands, path, function, head, removal, calls):
    """Whether a removal takes away a temporary the function made: one the
    check follows to the program's temporary folder or a temporary file
    of its own (temporaries: an OwnNames that follows to those alone), or
    a local the function makes as a name of its own (another with a part
    added: `temp = name; temp += ".tmp"`) and writes itself before it is
    removed, at one of its writing places or where a writer it calls
    writes (not a name it is given, nor one it only reads, a copy's
    source)."""
    at, _, name = removal
    if temporaries.own(path, function, head, name):
        return True
    body = function_body(texts[path][1], head) if head >= 0 else ""
    made = re.fullmatch(r"[A-Za-z_]\w*", name or "") and declaration(body, name)
    if not made:
        return False
    init = (made.group(2) or made.group(3) or "").strip()
    added = re.search(r"(?<![\w.>])" + re.escape(name) + r"\s*(?:\+=|/=|(?:\.|->)\s*(?:replace_extension|concat|append)\s*\()",
                      body)
    if not (init and leftmost(init) != init or added):
        return False
    if any(n < at and w == name for n, k, w in calls if k != "remove"):
        return True
    for m in (hands.finditer(body) if hands else ()):
        n = head + body.count("\n", 0, m.start())
        args = call_args(body, m.end() - 1)
        places = written_parameters(texts, found, re.match(r"\w+", m.group(0)).group(0))
        if n < at and any(i < len(args) and plain_name(args[i]) == name for i in places):
            return True
    return False


def handing(routes, found, removing=True):
    """The calls of the functions that write (the listed writers and every
    function with a writing place; with removing False, not those that only
    remove): a name handed to one is written."""
    names = {f.split("::")[-1] for (p, f), (how, _, _) in routes.items() if how == "writer"} | \
        {f.split("::")[-1] for (p, f), calls in found.items()
         if f != "(file scope)" and (removing or any(k != "remove" for _, k, _ in calls))}
    return re.compile(r"(?<![\w~])(?:" + "|".join(sorted(map(re.escape, names))) + r")\s*\(") if names else None


# No name (`fs::path()`, `{}`): nothing is written.
NO_NAME = re.compile(r'(?:(?:std::)?(?:filesystem|fs)::path|std::string|QString)?\s*(?:\(\s*\)|\{\s*\})|""')


def choices(name):
    """The two names of a choice (`a ? b : c`), or None."""
    depth, ask = 0, -1
    for i, c in enumerate(name):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c == "?" and ask < 0:
            ask = i
        elif depth == 0 and c == ":" and ask >= 0 and name[i - 1:i] != ":" and name[i + 1:i + 2] != ":":
            return [name[ask + 1:i].strip(), name[i + 1:].strip()]
    return None


def leftmost(name):
    """The leftmost part of a name made of parts (`a / "b"`, `a + ".x"`):
    the one that says where the file is."""
    depth = 0
    for i, c in enumerate(name):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c in "/+" and i:
            return name[:i].strip()
    return name.strip()


def main(argv):
    source_dir = "."
    listing = False
    for a in argv:
        if a == "--list":
            listing = True
        else:
            source_dir = a
    sources_read = read_sources(source_dir)
    HEADS.clear()
    found = writing_places(sources_read)
    # The wrappers over the system's write calls that the sources define:
    # making one writes, as the hand-named ones above do.
    hand = " ".join(pattern.pattern for _, pattern in WRITES)
    types = {cls: where for cls, where in wrapper_types(sources_read, found).items() if cls not in hand}
    if types:
        writes = WRITES + [(cls, re.compile(r"(?<![\w:])(?:\w+::)*" + cls + r"\s+[A-Za-z_]\w*\s*[({]|"
                                            r"(?:make_unique|make_shared)\s*<\s*(?:\w+::)*" + cls + r"\s*>|"
                                            r"\bnew\s+(?:\w+::)*" + cls + r"\s*[({]"))
                           for cls in sorted(types)]
        HEADS.clear()
        found = writing_places(sources_read, writes)
    routes, named, problems = read_routes(source_dir)
    asks = Asks(WRAPPERS)
    settles, calls_up, asks_in = settler(sources_read, routes, asks)
    used_named = set()
    own_names = OwnNames(sources_read, types, calls_up, settles, named, used_named)
    made_temporaries = OwnNames(sources_read, types, calls_up, settles, temporaries_only=True)
    hands = handing(routes, found, removing=False)
    # A temporary removed where the check follows it to one the function
    # made is no writing place.
    for (path, function), calls in list(found.items()):
        temporaries = [c for c in calls if c[1] == "remove" and TEMPORARY_WORD.search(c[2] or "")]
        if not temporaries:
            continue
        head = HEADS.get((path, function), -1)
        gone = [c for c in temporaries
                if removes_its_temporary(sources_read, found, made_temporaries, hands, path, function, head, c, calls)]
        calls = [c for c in calls if c not in gone]
        if calls:
            found[(path, function)] = calls
        else:
            del found[(path, function)]
    hands = handing(routes, found)
    if listing:
        for (path, function), calls in sorted(found.items()):
            print(f"{path} | {function} | {', '.join(sorted({k for _, k, _ in calls}))}")
        return 0
    texts = {}

    def text(path):
        if path not in texts:
            with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
                texts[path] = f.read()
        return texts[path]

    for wrapper, path in sorted(WRAPPERS.items()):
        if not DOOR.search(text(path)):
            problems.append(f"{path}: the wrapper {wrapper} does not call the save question")
    file_asked = {}

    def tied(path, function, head, name, body):
        """Whether the question settles the name this call writes: the
        function asks of it, its file sets the member at the question, or it
        is the function's own parameter and every caller asks."""
        part = last_part(name)
        if not part:
            return False
        if part in asked_names(body, asks):
            return True
        if path not in file_asked:
            file_asked[path] = asked_names("\n".join(sources_read[path][1]), asks)
        if part in file_asked[path] and part not in parameters(sources_read[path][1], head):
            return True
        root = re.split(r"\.|->|\[", name)[0]
        # A lambda's parameter, the lambda handed to a question of the
        # function's own (`SaveMenu(..., [this](const std::string& name) {...})`).
        lambdas = {w for m in re.finditer(r"\]\s*\(([^()]*)\)", body)
                   for w in [re.findall(r"[A-Za-z_]\w*", a.split("=")[0])[-1:] for a in m.group(1).split(",")] if w
                   for w in w}
        if root in lambdas and head >= 0 and asks_in(path, head):
            return True
        if root in parameters(sources_read[path][1], head):
            above = [c for c in calls_up(path, function) if c[:2] != (path, function)]
            return bool(above) and all(settles(p, c, h, 1) for p, c, h in above)
        # Another name for one (`const std::string& name = file;`).
        alias = re.search(r"[\w>&*]\s*[&*]?\s*\b" + re.escape(name) + r"\s*=\s*(" + CHAIN.pattern + r")\s*;", body)
        if alias and alias.group(1) != name:
            return tied(path, function, head, alias.group(1), body)
        inner = put_into(body, part)
        return bool(inner) and all(tied(path, function, head, n, body) for n in inner)

    auto_fed = set()
    for (path, function), calls in sorted(found.items()):
        head = HEADS.get((path, function), -1)
        code = sources_read[path][1]
        body = function_body(code, head) if head >= 0 else ""
        params = parameters(code, head)
        calls = [c for c in calls if c[0] != head or not c[2] or c[2] == function.split("::")[-1]]
        first = next((n for _, _, n in calls), None)
        entry = routes.get((path, function))
        if not entry and not any((path, function, n) in named for _, _, n in calls):
            kinds = ", ".join(sorted({k for _, k, _ in calls}))
            problems.append(f"{path}: {function} writes a file ({kinds}) that no route of "
                            "scripts/writer-routes.txt names: take its name from AskFileToWrite and list it")
            continue
        if entry and entry[0] == "asked" and not asks.search(text(path)):
            problems.append(f"{path}: {function} is listed as asked (line {entry[2]}) but its file asks nothing")
            continue
        # A writer fed by its caller: one that writes a name it is given
        # (not one it sets itself, `Stored.FFile = NewScratchFile()`), the
        # program's own files among them.
        given = [n for _, _, n in calls if re.split(r"\.|->|\[", n)[0] in params and
                 not re.search(r"(?<![\w.>])" + re.escape(n) + r"\s*=(?!=)", body.replace(" ", ""))]
        if given and not asks.search(body) and function.split("::")[-1] != "main" and \
                not (len(function.split("::")) > 1 and function.split("::")[-1] == function.split("::")[-2]):
            auto_fed.add((path, function))
        said = set()
        for n, kind, name in calls:
            own = named.get((path, function, name))
            if own:
                used_named.add((path, function, name))
            how, _, number = own or entry or (None, None, None)
            if how is None:
                ok = False
            elif how == "asked":
                ok = tied(path, function, head, name, body)
            elif own:
                ok = True
            elif how in ("writer", "passes"):
                root = re.split(r"\.|->|\[", name)[0]
                ok = name == first or root in params or tied(path, function, head, name, body)
            else:
                root = re.split(r"\.|->|\[", first or "")[0]
                ok = name == first or bool(root) and re.search(r"\b" + re.escape(root) + r"\b", name) is not None
                # A stream class of the sources made with a name writes it:
                # the program's own file only where the name is followed to
                # one of its folders or temporaries, or to a question.
                if ok and kind in types and not (own_names.own(path, function, head, name) or
                                                 head >= 0 and asks_in(path, head)):
                    said.add(name)
                    problems.append(f"{path}:{n + 1}: {function} makes a {kind} of `{name or 'a name the check cannot read'}`, "
                                    f"a stream that writes the name it is made with, and its entry (line {number}) says "
                                    f"it is the program's own file, but the check follows the name to none of the "
                                    f"program's folders ({FOLDERS_FILE}), no temporary of its own and no question: make "
                                    f"it in one, take it from the question, or list `{path} | {function} ({name}) | "
                                    "program | where its name comes from`")
            if not ok and name not in said:
                said.add(name)
                shown = name or "a name the check cannot read"
                if how == "asked":
                    why = f"its entry (line {number}) is asked, but no question of it or of its callers settles `{shown}`"
                elif how is None:
                    why = "no route of scripts/writer-routes.txt names it"
                else:
                    why = f"a second file beside `{first}`, which its entry (line {number}) is for"
                problems.append(f"{path}:{n + 1}: {function} writes `{shown}` ({kind}): {why}: ask of it, or list "
                                f"`{path} | {function} ({shown}) | kind | how`")
    for path, caller, writer, name in unasked_feeds(sources_read, routes, asks, auto_fed, own_names, found, named, used_named):
        if name is not None:
            if (path, caller) in routes:
                said = f"its entry (line {routes[(path, caller)][2]}) says it is the program's own file"
            else:
                said = f"{writer} writes the program's own files (its entry, line " + \
                    f"{next(n for (_, f), (_, _, n) in routes.items() if f == writer)})"
            problems.append(f"{path}: {caller} hands `{name or 'a name the check cannot read'}` to {writer}, a writer "
                            f"fed by its caller, and {said}, but the check follows the name to none of the program's "
                            f"folders ({FOLDERS_FILE}), no temporary of its own and no question: make it in one, take "
                            "it from the question, or list the caller with where its name comes from")
            continue
        problems.append(f"{path}: {caller} calls {writer}, a writer fed by its caller (scripts/writer-routes.txt), "
                        f"but neither it nor its callers up to {CALLS_UP} calls above the writer ask "
                        "(AskFileToWrite or a wrapper) or are listed routes: take the name from the question")
    # What a "passes" entry hands its name to: a writer, or any function
    # that writes (hands, above).
    for (path, function), (how, _, number) in sorted(routes.items(), key=lambda r: r[1][2]):
        if how == "passes":
            lines, code, _ = sources_read.get(path, ([], [], ""))
            heads = [n for n in range(len(lines)) if head_at(lines, n, path.endswith(HEADER_ENDINGS)) == function]
            if not heads:
                problems.append(f"scripts/writer-routes.txt:{number}: {path} defines no {function} any more")
                continue
            body = "\n".join(function_body(code, n) for n in heads)
            body = body[body.find("{"):] if "{" in body else ""
            if (path, function) not in found and not (hands and hands.search(body)):
                problems.append(f"scripts/writer-routes.txt:{number}: {path} {function} is listed as passing a name "
                                "down, but it calls no writer")
        elif (path, function) not in found:
            problems.append(f"scripts/writer-routes.txt:{number}: {path} {function} writes nothing any more")
    for (path, function, name), (_, _, number) in sorted(named.items(), key=lambda r: r[1][2]):
        if (path, function, name) not in used_named:
            problems.append(f"scripts/writer-routes.txt:{number}: {path} {function} writes no `{name}` any more")
    for p in problems:
        print(p)
    if problems:
        print(f"check-writers: {len(problems)} writing place(s) not settled by the save question or listed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
