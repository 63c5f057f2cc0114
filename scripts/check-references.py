#!/usr/bin/env python3
"""Checks that every reference kept past one call to a project item or a
window is on the list of kept references (scripts/kept-references.txt), with
what ends the pointee and how the holder learns of it.

A project item or a window is a class of ours that derives, however far, from
the model base (TCloneable), a project model or view interface, the drawable
item base (TGrxItem), the 3D scene's model, or a Qt widget; and an interface
of ours that one of them implements (a pointer to it points to an item). The
set is read from the class declarations of the sources, not written by hand.

A kept reference is
  - a data member `T* M`, `T& M` of such a T, or a container of them
    (`std::vector<T*>`, a map or set holding `T*`, `std::reference_wrapper<T>`),
    of a class whose objects are kept: an item or a window, a step of the
    history (TAct), a Qt object of ours, or what one of them holds by value
    or owns; and any static member;
  - a lambda that captures an item or a window (`this`, `&`, `=`,
    `[x = this]`, or a pointer to an item by name, `[road]`), or a std::bind
    of `this`, stored into a member of another object (`Other->OnPaint =
    [this] ...`) or handed to its setter (`Other->SetOnPaint([this] ...)`),
    and a connect() of another object's signal to one without a context
    object;
  - a pointer to an item in a file's own variable or a function's static
    one.
A pointer is one however it is spelt: a Qt type of a window (`QWidget*`,
`QObject*`), `void*`, a type alias of a pointer, a unique_ptr whose deleter
deletes nothing.

Not kept references, so not listed (each checked in the code, not assumed
from a name):
  - what the holder owns: a `std::unique_ptr`, a member it deletes, or makes
    as a Qt child of its own (`this` among the new object's arguments, handed
    to one of its layouts or bars, or made by a helper given the holder or
    one of its children), a lambda stored into an object it owns or makes or
    into an object of the call;
  - a pointer back to the holder's owner: the pointee's class owns objects
    of the holder's class (a unique_ptr or a value among its members, or
    made into one of its members or as its Qt child; a copy it makes and
    hands on it does not own);
  - the members of a dialog that is only ever made as a local object of a
    call (shown modally, ended within the call that made it; a static one
    outlives it);
  - a `QPointer`, a `TViewItemRef` (the views' registry empties it), a
    `std::weak_ptr` or `std::shared_ptr`: the holder learns by the type;
  - a function's signature (`std::function<void(TRoad&)>`).

Tests, fuzz targets and benchmarks are not checked (the layer check's own
selection of sources).

    scripts/check-references.py [SOURCE_DIR] [--list FILE] [--all]

Prints every kept reference that the list does not name, and every line of
the list that names nothing any more; exits with 1 when there is either.
--all prints every reference found, listed or not.
"""
import bisect
import functools
import importlib.util
import os
import re
import sys

from source_calls import call_args

ITEM_ROOTS = {"TCloneable", "TGrxItem", "TProjectModel", "TProjectView", "TScene3dModel"}
WIDGET_BASES = {"QWidget", "QDialog", "QMainWindow", "QFrame", "QAbstractScrollArea", "QScrollArea",
                "QTreeWidget", "QTableWidget", "QListWidget", "QTableView", "QListView", "QLineEdit",
                "QTabWidget", "QToolButton", "QComboBox", "QLabel", "QColorDialog", "QPrintDialog",
                "QPlainTextEdit", "QPushButton", "QCheckBox", "QSpinBox", "QDoubleSpinBox", "QTextEdit",
                "QMenu", "QToolBar", "QStatusBar", "QSplitter", "QDockWidget", "QGroupBox", "QTreeView",
                "QStackedWidget", "QAbstractButton", "QRadioButton", "QSlider", "QProgressBar",
                "QOpenGLWidget", "QHeaderView", "QMdiArea", "QMdiSubWindow", "QFileDialog", "QMessageBox",
                "QWizard", "QWizardPage", "QInputDialog", "QFontDialog"}
# Holders that are kept though they are no item or window.
KEPT_HOLDER_ROOTS = {"TAct"}
QT_OBJECT_BASES = WIDGET_BASES | {"QObject", "QAction", "QWidgetAction", "QAbstractTableModel",
                                  "QStyledItemDelegate", "QAbstractItemDelegate", "QIdentityProxyModel",
                                  "QSyntaxHighlighter"}
# A window or a Qt object held by its Qt type is a window too.
QT_POINTEES = {"QWidget", "QObject", "QDialog", "QMainWindow", "QFrame"}
# The deleters of the sources whose call deletes nothing (read from them).
NO_OP_DELETERS = set()
# Types whose holder learns of the end by the type itself.
SAFE_HOLDERS = {"QPointer", "TViewItemRef", "std::weak_ptr", "std::shared_ptr", "std::unique_ptr",
                "QScopedPointer", "QSharedPointer", "QWeakPointer"}

CLASS = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?(?:\w+::)*([A-Za-z_]\w*)\s*"
                   r"(?:final\s*)?(:(?!:)\s*([^{;()]*))?\{")
ACCESS = re.compile(r"\b(public|protected|private|signals|slots|Q_SIGNALS|Q_SLOTS)\b\s*(\w+\s*)?:(?!:)")
MACRO = re.compile(r"\bQ_[A-Z_]+\b(\s*\([^()]*\))?")
LAMBDA_STORE = re.compile(
    r"(?P<holder>(?:\b[A-Za-z_]\w*(?:\[[^\]]*\])?\s*(?:\.|->)\s*)+)(?P<member>[A-Za-z_]\w*)\s*"
    r"(?P<op>=|\.push_back\s*\(|\.emplace_back\s*\(|\.push_front\s*\(|\.append\s*\(|\.insert\s*\(|"
    r"\.connect\s*\(|\.Add\s*\(|\((?:[^;()\[\]]*,)?)\s*"
    r"(?:\[(?P<capture>[^\]]*)\]|(?P<bind>std::bind\s*\())")
# A method that takes a function to keep: a setter or a registration.
SETTER = re.compile(r"(?:[Ss]et|[Aa]dd|[Rr]egister|[Ss]ubscribe|[Bb]ind|On|[Ii]nstall|[Hh]ook|[Ww]atch)[A-Z_]?\w*$")
CAPTURE = re.compile(r"\[\s*(?:[&=]\s*(?:,[^\]\[;{}()]*)?|[^\]\[;{}()]*\bthis\b[^\]\[;{}()]*|"
                     r"&?\s*[A-Za-z_]\w*(?:\s*,\s*&?\s*[A-Za-z_]\w*)*\s*)\](?=\s*(?:\(|\{|mutable\b))|"
                     r"std::bind\s*\((?=[^;]*\bthis\b)")
CONNECT = re.compile(r"(?<![\w.>:])(?:QObject::)?connect\s*\(")

DEFINITION = re.compile(r"\b([A-Za-z_]\w*)\s*::\s*~?[A-Za-z_]\w*\s*\([^;{]*\)\s*(const\s*)?(noexcept\s*)?"
                        r"(override\s*)?(:[^{;]*)?\{")
LEXEMES = re.compile(r"//[^\n]*|/\*.*?\*/|R\"([^(\s]*)\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|(?<![\w.])'(?:\\.|[^'\\\n])*'",
                     re.S)


def strip_comments_and_strings(text):
    """The text with comments, string and character literals blanked,
    newlines kept, so that offsets keep their lines."""
    def blank(m):
        s = m.group(0)
        inner = re.sub(r"[^\n]", " ", s)
        if s[0] in "\"'R":
            return s[0] + inner[1:-1] + s[-1] if len(s) >= 2 else s
        return inner
    return LEXEMES.sub(blank, text)


def matching_brace(text, start):
    """The index just past the brace that closes the one at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def strip_templates(text):
    """The text without template argument lists (which may hold parentheses
    of function types)."""
    prev = None
    while prev != text:
        prev = text
        text = re.sub(r"<[^<>]*>", "", text)
    return text


def base_names(bases):
    out = []
    depth = 0
    part = ""
    for c in bases + ",":
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        if c == "," and depth == 0:
            b = re.sub(r"\b(public|protected|private|virtual)\b", "", part)
            b = re.sub(r"<.*", "", b, flags=re.S).strip().split("::")[-1].strip()
            if b:
                out.append(b)
            part = ""
        else:
            part += c
    return out


class Source:
    def __init__(self, path, text):
        self.path = path
        self.text = strip_comments_and_strings(text)
        self._lines = None

    def line_of(self, offset):
        if self._lines is None:
            self._lines = [m.start() for m in re.finditer("\n", self.text)]
        return bisect.bisect_left(self._lines, offset) + 1


class ClassDecl:
    def __init__(self, name, bases, source, body_start, body_end):
        self.name = name
        self.bases = bases
        self.source = source
        self.body_start = body_start
        self.body_end = body_end


def sources(source_dir):
    """The sources the layer check reads: tests, fuzz targets, benchmarks
    and build trees left out."""
    spec = importlib.util.spec_from_file_location(
        "check_layers", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py"))
    layers = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(layers)
    for path in layers.sources(source_dir):
        if not path.endswith(".c"):
            yield path


def read_classes(files):
    classes = {}
    for src in files:
        for m in CLASS.finditer(src.text):
            # `struct X {` after `enum` is no class; `friend class X;` has no body.
            before = src.text[max(0, m.start() - 6):m.start()]
            if "enum" in before:
                continue
            start = m.end() - 1
            end = matching_brace(src.text, start)
            decl = ClassDecl(m.group(2), base_names(m.group(4) or ""), src, start, end)
            classes.setdefault(decl.name, []).append(decl)
    return classes


_DESCENDANTS = {}


def descendants(classes, roots, qt_roots=()):
    """The classes of ours that derive, however far, from one of roots (or
    from a Qt class of qt_roots), the roots included."""
    key = (id(classes), frozenset(roots), frozenset(qt_roots))
    if key not in _DESCENDANTS:
        _DESCENDANTS[key] = _descendants(classes, roots, qt_roots)
    return _DESCENDANTS[key]


_CHILDREN = {}


def _descendants(classes, roots, qt_roots):
    if id(classes) not in _CHILDREN:
        children = {}
        for name, decls in classes.items():
            for d in decls:
                for base in d.bases:
                    children.setdefault(base, set()).add(name)
        _CHILDREN[id(classes)] = children
    children = _CHILDREN[id(classes)]
    out = set(roots)
    todo = list(roots) + list(qt_roots)
    while todo:
        for child in children.get(todo.pop(), ()):
            if child not in out:
                out.add(child)
                todo.append(child)
    return out


def item_classes(classes):
    """Every class of ours that is a project item or a window, and every
    interface of ours that one of them implements."""
    bases = {}
    for name, decls in classes.items():
        bases[name] = set()
        for d in decls:
            bases[name].update(d.bases)
    items = set(ITEM_ROOTS)
    changed = True
    while changed:
        changed = False
        for name, bs in bases.items():
            if name not in items and (bs & items or bs & WIDGET_BASES):
                items.add(name)
                changed = True
    # The interfaces and bases of ours that an item derives from.
    todo = list(items)
    while todo:
        name = todo.pop()
        for b in bases.get(name, ()):
            if b in classes and b not in items:
                items.add(b)
                todo.append(b)
    return items


def statements(text, start, end):
    """The class body's statements at its own level: (offset, text). Inline
    function bodies, nested classes and brace initialisers are left out of
    the text; a statement that holds a function body ends with it."""
    i = start
    stmt_start = i
    parts = []
    while i < end:
        c = text[i]
        if c == "{":
            close = matching_brace(text, i)
            so_far = strip_templates("".join(parts) + text[stmt_start:i])
            if "(" in so_far or re.match(r"\s*(class|struct|union|enum)\b", so_far):
                # A function body or a nested type: a declaration of its own.
                if re.match(r"\s*(class|struct|union|enum)\b", so_far):
                    semi = text.find(";", close)
                    rest = text[close:semi] if semi >= 0 else ""
                    if rest.strip():
                        # `struct {...} Name;` declares a member too.
                        yield stmt_start, "".join(parts) + text[stmt_start:i] + " " + rest
                    i = semi + 1 if semi >= 0 else close
                else:
                    i = close
                    # The body ends the declaration; a `;` after it is empty.
                    m = re.match(r"\s*;", text[i:end])
                    if m:
                        i += m.end()
                parts = []
                stmt_start = i
                continue
            parts.append(text[stmt_start:i])
            i = close
            stmt_start = i
            continue
        if c == ";":
            yield stmt_start, "".join(parts) + text[stmt_start:i]
            parts = []
            i += 1
            stmt_start = i
            continue
        i += 1


def declarators(stmt):
    """(type, name, is_static) of a data member declaration, or nothing for
    a function, an alias or a friend."""
    s = MACRO.sub(" ", stmt)
    s = ACCESS.sub(" ", s)
    s = s.strip()
    if not s or re.match(r"(using|typedef|friend|template|static_assert|enum|namespace)\b", s) or \
            re.search(r"\boperator\b", s):
        return []
    is_static = bool(re.match(r"(inline\s+)?static\b", s))
    # Initialisers: `= ...` at the top level.
    flat = strip_templates(s)
    if "(" in flat.split("=")[0]:
        return []  # a function or an operator
    # Split the declarators at top-level commas.
    depth = 0
    pieces, cur = [], ""
    for c in s:
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        if c == "," and depth == 0:
            pieces.append(cur)
            cur = ""
        else:
            cur += c
    pieces.append(cur)
    out = []
    first = pieces[0].split("=")[0].strip()
    m = re.match(r"(.*?)([*&\s]*)([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*(:\s*\d+)?$", first, re.S)
    if not m:
        return []
    base_type = m.group(1).strip()
    out.append((base_type + m.group(2).replace(" ", ""), m.group(3)))
    for p in pieces[1:]:
        p = p.split("=")[0].strip()
        mm = re.match(r"([*&\s]*)([A-Za-z_]\w*)", p)
        if mm:
            out.append((base_type + mm.group(1).replace(" ", ""), mm.group(2)))
    return [(t, n, is_static) for t, n in out]


@functools.lru_cache(maxsize=None)
def strip_signatures(t):
    """The type without function signatures (`std::function<R(A)>`,
    `void (*)(A)`): they name types, not objects that are kept."""
    out = ""
    i = 0
    while True:
        m = re.compile(r"\b(?:std::)?(?:move_only_)?function\s*<").search(t, i)
        if not m:
            out += t[i:]
            break
        out += t[i:m.start()] + "function"
        depth, j = 0, m.end() - 1
        while j < len(t):
            depth += {"<": 1, ">": -1}.get(t[j], 0)
            j += 1
            if depth == 0:
                break
        i = j
    prev = None
    while prev != out:
        prev = out
        out = re.sub(r"\([^()]*\)", "", out)
    return out


def pointee(type_text, items):
    """The item class a member's type keeps a plain reference to, or None;
    and whether the type is one that learns by itself."""
    t = re.sub(r"\b(const|volatile|mutable|inline|static|constexpr|struct|class)\b", " ", type_text)
    t = re.sub(r"\s+", " ", t).strip()
    # A function's signature names types, not objects it keeps.
    t = strip_signatures(t)
    outer = re.match(r"([\w:]+)\s*<", t)
    if outer and outer.group(1) in SAFE_HOLDERS:
        # A unique_ptr whose deleter deletes nothing owns nothing.
        deleter = re.match(r"(?:std::)?unique_ptr\s*<\s*([\w:]+)\s*(?:\[\s*\])?\s*,\s*([^<>]+?)\s*>$", t)
        if not deleter or deleter.group(2).split("::")[-1] not in NO_OP_DELETERS:
            return None
        name = deleter.group(1).split("::")[-1]
        return name if name in items else None
    if re.search(r"\bvoid\s*\*", t):
        return "void"
    # A plain pointer or reference to an item, at the top or inside a
    # container's arguments (std::vector<T*>, std::map<K, T*>).
    for m in re.finditer(r"([A-Za-z_][\w:]*)\s*(\*|&)", t):
        name = m.group(1).split("::")[-1]
        if name in items:
            prefix = t[:m.start()]
            # Inside an owning or self-telling wrapper.
            if any(re.search(re.escape(h) + r"\s*<[^>]*$", prefix) for h in SAFE_HOLDERS):
                continue
            return name
    for m in re.finditer(r"std::reference_wrapper\s*<\s*([\w:]+)\s*>", t):
        name = m.group(1).split("::")[-1]
        if name in items:
            return name
    return None


def function_bodies(files):
    """For each class, the bodies of its member functions defined outside
    the class, as (file, start, end)."""
    out = {}
    for src in files:
        for start, end, name in functions_of(src):
            out.setdefault(name, []).append((src, start, end))
    return out


def functions_of(src):
    """The member functions a file defines outside their class:
    (body start, body end, class)."""
    if not hasattr(src, "functions"):
        src.functions = []
        for m in DEFINITION.finditer(src.text):
            src.functions.append((m.end() - 1, matching_brace(src.text, m.end() - 1), m.group(1)))
    return src.functions


class ClassCode:
    """The code of a class: its bodies and its member functions'."""
    def __init__(self, classes, bodies, members_of=None):
        self.classes = classes
        self.bodies = bodies
        self.members_of = members_of if members_of is not None else {}
        self._owned = {}
        self._made = {}

    def chunks(self, name):
        for decl in self.classes.get(name, ()):
            yield decl.source.text[decl.body_start:decl.body_end]
        for src, start, end in self.bodies.get(name, ()):
            yield src.text[start:end]

    def owned_names(self, name):
        """The members the class's code owns: deletes (delete, qDeleteAll,
        deleteLater), or makes with new as a Qt child of its own (`this` among
        the new object's arguments, or handed to one of its layouts, tabs or
        bars, which take it as their child)."""
        if name not in self._owned:
            owned = set()
            for text in self.chunks(name):
                for m in DELETED.finditer(text):
                    owned.update(g for g in m.groups() if g)
                for m in MADE_INTO.finditer(text):
                    member = m.group(1)
                    args = call_args(text, m.start(2)) if m.group(2) else []
                    if any(re.search(r"\bthis\b", a) for a in args) or \
                            re.search(REPARENTING + r"\s*\([^;]*\b" + re.escape(member) + r"\b", text):
                        owned.add(member)
                # Made by a helper as a child of the holder or of one of its
                # own children (`Tab = AddTab(Pages, ...)`).
                qt = self.qt_classes()
                for m in MADE_BY.finditer(text):
                    kept = self.member_type(name, m.group(1))
                    if not kept or not set(re.findall(r"\w+", kept)) & qt:
                        continue  # only a Qt object is a child of a parent
                    args = call_args(text, m.end() - 1)
                    if any(re.fullmatch(r"(?:\*\s*)?this|[A-Za-z_]\w*", a) and
                           (a.lstrip("* ") == "this" or a in owned) for a in args) or \
                            re.search(REPARENTING + r"\s*\([^;]*\b" + re.escape(m.group(1)) + r"\b", text):
                        owned.add(m.group(1))
            self._owned[name] = owned
        return self._owned[name]

    def made(self, name):
        """The classes the class's code makes into a member of its own, or
        as a Qt child of its own: what it owns. (What it makes and hands on,
        a copy it returns, it does not own.)"""
        if name not in self._made:
            members = self.members(name)
            made = set()
            for text in self.chunks(name):
                if "new" not in text and "make_unique" not in text and "this" not in text:
                    continue
                moved = None
                for m in MADE_MEMBER.finditer(text):
                    # Into a member, or into a local moved on (not returned).
                    if m.group(1) not in members:
                        if moved is None:
                            moved = set(re.findall(r"(?<!return )std::move\s*\(\s*(\w+)\s*\)", text))
                        if m.group(1) not in moved:
                            continue
                    made.add(m.group(2) or m.group(3))
                for m in CHILD.finditer(text):
                    made.add(m.group(1))
            self._made[name] = made
        return self._made[name]

    def qt_classes(self):
        if not hasattr(self, "_qt"):
            self._qt = descendants(self.classes, set(QT_OBJECT_BASES), QT_OBJECT_BASES)
        return self._qt

    def member_type(self, name, member):
        for c in [name] + sorted(ancestors(name, self.classes)):
            if member in self.members_of.get(c, {}):
                return self.members_of[c][member]
        return None

    def members(self, name):
        out = set()
        for c in [name] + sorted(ancestors(name, self.classes)):
            out.update(self.members_of.get(c, {}))
        return out


DELETED = re.compile(r"\bdelete\s+(?:\[\]\s*)?(?:this->)?([A-Za-z_]\w*)|qDeleteAll\s*\(\s*([A-Za-z_]\w*)|"
                     r"\b([A-Za-z_]\w*)\s*->\s*deleteLater\s*\(")
MADE_INTO = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=|(?:\.|->)\s*(?:push_back|emplace_back|append|push_front)\s*\()\s*"
                       r"new\s+[\w:]+\s*(?:<[^;]*?>)?\s*([({])?")
MADE_BY = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*(?!new\b)[A-Za-z_][\w:]*(?:<[^;()]*>)?\s*\(")
REPARENTING = (r"(?:addWidget|addLayout|setCentralWidget|setWidget|addTab|insertTab|insertWidget|setLayout|setMenu|"
               r"addAction|addDockWidget|setViewport|setCornerWidget|setStatusBar|setMenuBar|addToolBar|"
               r"setItemDelegate\w*|setParent|addPermanentWidget|setCellWidget|setIndexWidget|setItemWidget|"
               r"setHorizontalHeader|setVerticalHeader|setTitleBarWidget|addButton|addPage|setPage|addRow|"
               r"setDefaultAction|addMenu|addWidgetAction|setSourceModel|setModel|addItem)")
MADE_MEMBER = re.compile(r"\b([A-Za-z_]\w*)\s*(?:\.|->)?\s*(?:=|\.?\s*(?:push_back|emplace_back|append|push_front|"
                         r"Add|insert|emplace|reset)\s*\()\s*(?:std::)?(?:new\s+(?:vialtro::)?([A-Za-z_]\w*)|"
                         r"make_unique\s*<\s*(?:vialtro::)?([A-Za-z_]\w*))")
CHILD = re.compile(r"\bnew\s+(?:vialtro::)?([A-Za-z_]\w*)\s*\((?=[^;]*?\bthis\b)")


def owns(member, holders, code):
    """Whether the code of one of the holder classes makes the member with
    new or deletes it."""
    return any(member in code.owned_names(h) for h in holders)


def read_list(path):
    """The committed list: `Holder::Member | what ends it | how the holder
    learns`, one a line; `#` starts a comment."""
    entries = {}
    problems = []
    if not os.path.exists(path):
        return entries, problems
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].rstrip() if not line.lstrip().startswith("#") else ""
            if not line.strip():
                continue
            fields = [x.strip() for x in line.split("|")]
            if len(fields) != 3 or not all(fields):
                problems.append(f"{os.path.basename(path)}:{number}: an entry is `Holder::Member | what ends "
                                f"the pointee | how the holder learns`, three fields, none empty")
                continue
            entries[fields[0]] = (number, fields[1], fields[2])
    return entries, problems


def with_members(start, members_of, classes, parts, accept):
    """start and, however deep, the classes of ours that parts() finds in
    the member types of one of them and accept() takes."""
    out = set(start)
    todo = list(out)
    while todo:
        for type_text in members_of.get(todo.pop(), {}).values():
            for inner in parts(type_text):
                if inner in classes and inner not in out and accept(inner):
                    out.add(inner)
                    todo.append(inner)
    return out


def find_references(source_dir):
    files = []
    for path in sources(source_dir):
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            files.append(Source(path, f.read()))
    classes = read_classes(files)
    members_of = {}
    code = ClassCode(classes, function_bodies(files), members_of)
    declared = []
    for name, decls in classes.items():
        for decl in decls:
            for offset, stmt in statements(decl.source.text, decl.body_start + 1, decl.body_end - 1):
                for type_text, member, is_static in declarators(stmt):
                    members_of.setdefault(name, {})[member] = type_text
                    declared.append((decl, member, type_text, is_static,
                                     offset + len(stmt) - len(stmt.lstrip())))
    items = item_classes(classes) | QT_POINTEES
    NO_OP_DELETERS.clear()
    NO_OP_DELETERS.update(no_op_deleters(files))
    aliases = pointer_aliases(files)
    if aliases:
        alias_word = re.compile(r"\b(" + "|".join(map(re.escape, sorted(aliases))) + r")\b")
        declared = [(decl, member, alias_word.sub(lambda m: aliases[m.group(1)], type_text), is_static, offset)
                    for decl, member, type_text, is_static, offset in declared]
    # A part a model object owns through a unique_ptr (a terrain's layers)
    # is a project item too: it ends with its owner, or when the owner lets
    # it go. (What a window owns is the window's own.)
    def ours(name):
        # Ours, not the engine's (vcT...) nor a helper of a lower library
        # that the model keeps.
        return name[0] == "T" and not any(d.source.path.startswith(("engine/", "platform/", "core/"))
                                          for d in classes[name])
    model = with_members(descendants(classes, ITEM_ROOTS), members_of, classes, owned_parts, ours)
    items |= model
    # Whose members are kept past one call: the items and windows, the steps
    # of the history, the Qt objects of ours; and any static member. What a
    # kept object holds by value or owns is kept with it.
    kept = with_members(descendants(classes, items | KEPT_HOLDER_ROOTS, QT_OBJECT_BASES), members_of, classes,
                        held_types, lambda name: True)
    # The classes that hold each class by value: their code makes the
    # members of what they hold (`Row.Color = new TColorBox(this)`).
    holders_of = {}
    for holder, members in members_of.items():
        for type_text in members.values():
            for inner in held_types(type_text):
                holders_of.setdefault(inner, set()).add(holder)
    made = made_on_the_heap(files, members_of)
    owned_types = owned_type_names(classes, members_of, code)
    one_call = one_call_dialogs(classes, made)
    found = []  # (key, path, line, what)
    void_members = {member for decl, member, type_text, _, _ in declared if re.search(r"\bvoid\s*\*", type_text)}
    for decl, member, type_text, is_static, offset in declared:
        name = decl.name
        target = pointee(type_text, items)
        if not target or not (name in kept or is_static):
            continue
        if target == "void" and decl.source.path.startswith(("engine/", "platform/")):
            continue  # the engine's and the platform's handles of their own libraries
        if target == "void" and member not in cast_back(files, void_members):
            continue  # a key compared, never turned back into what it points to
        if name in one_call and not is_static:
            continue  # a modal dialog made for one call: what it names outlives it
        if owns(member, [name] + sorted(holders_of.get(name, ())), code):
            continue
        if owner_of(target, name, classes, owned_types):
            continue  # the holder's owner: it ends what it owns before itself
        shown = " ".join(type_text.split())
        found.append((f"{name}::{member}", decl.source.path, decl.source.line_of(offset),
                      f"keeps `{shown} {member}`, a plain reference to a {target}"))
    found.extend(lambda_stores(files, classes, items, members_of, code))
    found.extend(static_pointers(files, classes, items))
    return found


STATIC_LINE = re.compile(r"^(?P<indent>[ \t]*)(?P<static>(?:(?:static|inline|thread_local|constinit)\s+)*)"
                         r"(?P<decl>(?:const\s+)?[A-Za-z_][\w:]*\s*(?:<[^;(){}]*>)?[\s*&]+(?:const\s+)?[A-Za-z_]\w*"
                         r"\s*(?:=[^;{}]*|\{[^;{}]*\})?;)", re.M)


def static_pointers(files, classes, items):
    """The pointers and references to an item kept in a file's own
    variables (at namespace scope) and in a function's static ones: they
    outlive every call."""
    spans = {}
    for decls in classes.values():
        for d in decls:
            spans.setdefault(d.source.path, []).append((d.body_start, d.body_end))
    found = []
    for src in files:
        if "*" not in src.text and "&" not in src.text:
            continue
        for m in STATIC_LINE.finditer(src.text):
            at_file = not m.group("indent")
            if not at_file and "static" not in m.group("static") and "thread_local" not in m.group("static"):
                continue
            if any(a < m.start() < b for a, b in spans.get(src.path, ())):
                continue  # a member: read with its class
            decl = m.group("decl")
            if re.match(r"\s*(return|delete|using|typedef|friend|goto|case|else|throw)\b", decl):
                continue
            for type_text, name, _ in declarators(decl):
                target = pointee(type_text, items)
                if target and target != "void":
                    where = "a file's own variable" if at_file else "a function's static variable"
                    found.append((f"{src.path}::{name}", src.path, src.line_of(m.start("decl")),
                                  f"keeps `{' '.join(type_text.split())} {name}`, {where}, a plain reference to a "
                                  f"{target}"))
    return found


_CAST_BACK = {}


def cast_back(files, names):
    """The names of void* members some code turns back into a pointer to
    something (a cast of `x.Name`, `x->Name` or `Name`): a member no code
    casts back is only compared."""
    key = frozenset(names)
    if key not in _CAST_BACK:
        out = set()
        if names:
            cast = re.compile(r"(?:_cast\s*<[^<>;]*\*\s*>\s*\(|\(\s*(?:const\s+)?[A-Za-z_][\w:]*\s*\*\s*\)\s*\(?)"
                              r"[^();]*?\b(" + "|".join(map(re.escape, sorted(names))) + r")\b\s*[)\[]")
            for src in files:
                if "_cast" in src.text or "*)" in src.text:
                    out.update(cast.findall(src.text))
        _CAST_BACK[key] = out
    return _CAST_BACK[key]


def no_op_deleters(files):
    """The deleter types whose call does nothing: `struct TKeep { void
    operator()(T*) const {} };`."""
    out = set()
    for src in files:
        if "operator()" not in src.text:
            continue
        for m in re.finditer(r"\b(?:struct|class)\s+(\w+)\s*\{[^{}]*?\boperator\s*\(\s*\)\s*\([^()]*\)\s*(?:const\s*)?"
                             r"(?:noexcept\s*)?\{\s*\}", src.text):
            out.add(m.group(1))
    return out


def pointer_aliases(files):
    """The type aliases of the sources that name a pointer or a reference
    (`using TRoadPtr = TRoad*;`, `typedef TRoad* PRoad;`): name -> type."""
    out = {}
    for src in files:
        if "using" not in src.text and "typedef" not in src.text:
            continue
        for m in re.finditer(r"\busing\s+(\w+)\s*=\s*([^;{}=]*[*&]\s*);|\btypedef\s+([^;{}()]*?[*&])\s*(\w+)\s*;", src.text):
            name, type_text = (m.group(1), m.group(2)) if m.group(1) else (m.group(4), m.group(3))
            out[name] = " ".join(type_text.split())
    return out


@functools.lru_cache(maxsize=None)
def owned_parts(type_text):
    """The class names a member's type owns through a unique_ptr."""
    t = strip_signatures(type_text)
    return frozenset(re.findall(r"unique_ptr\s*<\s*(?:vialtro::)?(?:\w+::)*([A-Za-z_]\w*)", t))


@functools.lru_cache(maxsize=None)
def held_types(type_text):
    """The class names a member's type holds by value or owns."""
    t = strip_signatures(re.sub(r"\b(const|mutable|static|inline)\b", "", type_text))
    out = set(re.findall(r"(?:unique_ptr|optional)\s*<\s*(?:vialtro::)?([A-Za-z_]\w*)", t))
    if "*" not in t and "&" not in t:
        out.update(re.findall(r"\b([A-Za-z_]\w*)\b", t))
    return frozenset(out)


def ancestors(name, classes):
    out, todo = set(), [name]
    while todo:
        for d in classes.get(todo.pop(), ()):
            for b in d.bases:
                if b not in out:
                    out.add(b)
                    todo.append(b)
    return out


def made_on_the_heap(files, members_of):
    """The classes some code makes with new, a smart pointer or a QPointer,
    as a static object, or keeps by value in a member: objects that may
    outlive one call."""
    made = set()
    pattern = re.compile(r"\bnew\s+(?:vialtro::)?([A-Za-z_]\w*)|"
                         r"(?:make_unique|make_shared|unique_ptr|shared_ptr|QPointer)\s*<\s*(?:vialtro::)?"
                         r"([A-Za-z_]\w*)")
    static = re.compile(r"\b(?:static|thread_local)\s+(?:vialtro::)?([A-Za-z_]\w*)\s+[A-Za-z_]\w*\s*[({;]")
    for f in files:
        for m in pattern.finditer(f.text):
            made.add(m.group(1) or m.group(2))
        if "static" in f.text or "thread_local" in f.text:
            made.update(static.findall(f.text))
    for members in members_of.values():
        for type_text in members.values():
            t = re.sub(r"\b(const|mutable|static|inline)\b", "", type_text).strip()
            if re.fullmatch(r"[A-Za-z_]\w*", t):
                made.add(t)
    return made


def one_call_dialogs(classes, made):
    """The dialogs that are only ever made as local objects (shown modally
    and ended within the call that made them), nor a base of one made
    otherwise."""
    dialogs = descendants(classes, set(), {"QDialog"})
    out = set()
    for d in dialogs:
        family = descendants(classes, {d})
        if not family & made:
            out.add(d)
    return out


def owned_type_names(classes, members_of, code):
    """For each class, the class names it owns: in a unique_ptr or a
    container of them, by value, or made with new in its own code."""
    out = {}
    for name in classes:
        owned = set()
        for type_text in members_of.get(name, {}).values():
            owned.update(held_types(type_text))
        owned.update(code.made(name))
        out[name] = owned
    return out


MADE = re.compile(r"\bnew\s+(?:vialtro::)?([A-Za-z_]\w*)|make_unique\s*<\s*(?:vialtro::)?([A-Za-z_]\w*)")


def owner_of(target, holder, classes, owned_types):
    """Whether the target's class (or a base of it) owns objects
    of the holder's class (or of a base of it): then the pointer is the way
    back to the owner, which ends the holder before itself."""
    holder_family = {holder} | {b for b in ancestors(holder, classes) if b in classes and b not in ITEM_ROOTS}
    for owner in {target} | ancestors(target, classes):
        if owned_types.get(owner, set()) & holder_family:
            return True
    return False


def enclosing_class(src, offset, classes_by_file):
    """The class whose member function (or body) holds the offset, and the
    span of that function (or body)."""
    for start, end, name in functions_of(src):
        if start < offset < end:
            return name, start, end
    for decl in classes_by_file.get(src.path, ()):
        if decl.body_start < offset < decl.body_end:
            return decl.name, decl.body_start, decl.body_end
    return None, 0, 0


def local_object(name, body):
    """Whether the function body declares name as an object of its own (not
    a pointer or reference): it ends with the call."""
    for m in re.finditer(r"([\w:>]+)\s+" + re.escape(name) + r"\s*[;{(=]", body):
        word = m.group(1)
        before = body[:m.start(1)].rstrip()
        if word in ("auto", "return", "else", "new", "delete", "case") or before.endswith(("*", "&", ".", "->")):
            continue
        return True
    return False


def captures_an_item(capture, body, items, holder=None):
    """Whether a lambda's capture list keeps an item: `this` however it is
    captured (`[this]`, `[&]`, `[=]`, `[x = this]`), or a pointer or a
    reference to an item the function names (`[road]`, `[&road]`)."""
    for c in (c.strip() for c in capture.split(",")):
        if c in ("this", "&", "=", "*this") or re.fullmatch(r"&?\s*\w+\s*=\s*\*?\s*this", c):
            return True
        name = re.fullmatch(r"(&)?\s*([A-Za-z_]\w*)", c)
        if not name or name.group(2) == holder:
            continue  # the object the function is stored into: it ends with it
        for m in re.finditer(r"\b([A-Za-z_][\w:]*)\s*(?:const\s*)?([*&])\s*(?:const\s+)?" + re.escape(name.group(2)) +
                             r"\s*[,)=;{]", body):
            if m.group(1).split("::")[-1] in items and (m.group(2) == "*" or name.group(1) or m.group(2) == "&"):
                return True
    return False


def lambda_stores(files, classes, items, members_of, code):
    classes_by_file = {}
    for decls in classes.values():
        for d in decls:
            classes_by_file.setdefault(d.source.path, []).append(d)
    found = []
    for src in files:
        if "[" not in src.text and "std::bind" not in src.text:
            continue
        for cap in CAPTURE.finditer(src.text):
            if cap.group(0).startswith("["):
                m = LAMBDA_STORE.search(src.text, max(0, cap.start() - 200), cap.end())
                while m and m.end() != cap.end():
                    m = LAMBDA_STORE.search(src.text, m.start() + 1, cap.end())
            else:
                m = LAMBDA_STORE.search(src.text, max(0, cap.start() - 200), cap.end())
                while m and m.end() != cap.end():
                    m = LAMBDA_STORE.search(src.text, m.start() + 1, cap.end())
            if not m:
                continue
            if m.group("op").startswith("(") and not SETTER.search(m.group("member")):
                continue  # a call that uses the function, not one that keeps it
            capturer, body_start, body_end = enclosing_class(src, m.start(), classes_by_file)
            if capturer not in items:
                continue
            head = src.text[max(0, body_start - 400):m.start()]  # the parameters too
            holder_root = re.split(r"\.|->|\[", re.sub(r"\s+", "", m.group("holder")))[0]
            if m.group("bind") is None and not captures_an_item(m.group("capture"), head, items, holder_root):
                continue
            shown = m.group("capture").strip() if m.group("bind") is None else None
            what = f"a lambda that captures the {capturer} (`[{shown}]`)" if shown is not None else \
                f"a std::bind of the {capturer}"
            chain = re.sub(r"\s+", "", m.group("holder"))
            first = re.split(r"\.|->|\[", chain)[0]
            if first == "this":
                continue
            if held_by_the_capturer(first, src, body_start, m.start(), capturer, classes, members_of, code):
                continue
            found.append((f"{capturer}->{chain}{m.group('member')}", src.path, src.line_of(m.start()),
                          f"stores {what} into `{chain}{m.group('member')}`"))
    found.extend(connections(files, classes_by_file, classes, items, members_of, code))
    return found


def held_by_the_capturer(first, src, body_start, at, capturer, classes, members_of, code):
    """Whether the object a function is stored into ends before the
    capturer: a member it owns (by value, a unique_ptr, or made by it), an
    object of the call itself, or a child it makes there."""
    family = [capturer] + sorted(ancestors(capturer, classes))
    own_type = next((members_of[c][first] for c in family if first in members_of.get(c, {})), None)
    if own_type is not None:
        kept_only = re.search(r"\b(QPointer|weak_ptr|QWeakPointer|shared_ptr|reference_wrapper)\s*<", own_type)
        if not kept_only and ("*" not in own_type and "&" not in own_type or
                              re.match(r"\s*(const\s+)?std::unique_ptr\b", own_type)):
            return True
        return owns(first, family, code)
    before = src.text[body_start:at]
    if local_object(first, before):
        return True
    return bool(re.search(r"\b" + re.escape(first) + r"\s*(=\s*new\b|\(\s*new\b|\{\s*new\b)", before))


def connections(files, classes_by_file, classes, items, members_of, code):
    """connect() of a sender's signal to a function that keeps the capturer,
    with no context object to end the connection with it: it lives as long
    as the sender."""
    found = []
    for src in files:
        if "connect" not in src.text:
            continue
        for m in CONNECT.finditer(src.text):
            args = call_args(src.text, m.end() - 1)
            if len(args) != 3:
                continue  # a context object (or a slot of a receiver) ends it with the receiver
            functor = args[2]
            lam = re.match(r"\[([^\]]*)\]", functor)
            if not lam and not re.match(r"std::bind\s*\([^;]*\bthis\b", functor):
                continue
            capturer, body_start, _ = enclosing_class(src, m.start(), classes_by_file)
            if capturer not in items:
                continue
            sender_root = re.split(r"\.|->|\[", re.sub(r"\s+", "", args[0]).lstrip("&*"))[0]
            if lam and not captures_an_item(lam.group(1), src.text[max(0, body_start - 400):m.start()], items,
                                            sender_root):
                continue
            sender = re.sub(r"\s+", "", args[0]).lstrip("&*")
            first = re.split(r"\.|->|\[", sender)[0]
            if first == "this" or held_by_the_capturer(first, src, body_start, m.start(), capturer, classes,
                                                        members_of, code):
                continue
            signal = re.sub(r"\s+", "", args[1]).split("::")[-1]
            found.append((f"{capturer}->connect({sender}.{signal})", src.path, src.line_of(m.start()),
                          f"connects `{sender}`'s {signal} to a function that keeps the {capturer}, with no context "
                          f"object to end the connection with it"))
    return found


def main(argv):
    source_dir = "."
    list_path = None
    show_all = False
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--list":
            list_path = args.pop(0)
        elif a == "--all":
            show_all = True
        else:
            source_dir = a
    if list_path is None:
        list_path = os.path.join(source_dir, "scripts", "kept-references.txt")
    entries, problems = read_list(list_path)
    found = find_references(source_dir)
    unlisted = 0
    seen = set()
    for key, path, line, what in sorted(found, key=lambda x: (x[1], x[2], x[0])):
        seen.add(key)
        if key in entries:
            if show_all:
                print(f"{path}:{line}: {key} {what}: listed, ended by {entries[key][1]}; "
                      f"the holder learns by {entries[key][2]}")
            continue
        print(f"{path}:{line}: {key} {what}, and the list of kept references does not name it")
        unlisted += 1
    stale = 0
    for key, (number, _, _) in sorted(entries.items(), key=lambda x: x[1][0]):
        if key not in seen:
            print(f"{os.path.relpath(list_path, source_dir)}:{number}: {key} is listed but the sources keep "
                  f"no such reference any more: take its line out")
            stale += 1
    for p in problems:
        print(p)
    if unlisted:
        print(f"check-references: {unlisted} kept reference(s) to a project item or a window are not on the "
              f"list. Hold a QPointer or a TViewItemRef where the pointee can end before the holder, or own it; "
              f"otherwise add a line `Holder::Member | what ends the pointee | how the holder learns` to "
              f"{os.path.relpath(list_path, source_dir)}, and a row for each route that ends it to the table of "
              f"routes and holders in the app tests")
    if stale:
        print(f"check-references: {stale} line(s) of the list name no reference of the sources")
    return 1 if unlisted or stale or problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
