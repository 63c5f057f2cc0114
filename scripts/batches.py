#!/usr/bin/env python3
"""Pack the sources of a library or a test program into batches, each
compiled as one translation unit that includes its sources.

usage: batches.py [--strict] [--cache FILE] SIZE TOP OUTPUT_FOLDER SOURCE...

The sources of one batch share one file scope, so two sources that define the
same name at file scope (a fixture, a helper, a constant, also in an anonymous
namespace) go to different batches: each source goes to the first batch that
has room and defines none of its names, in the order given. The names are
those that a line starting at the left margin defines (a class, a function, a
constant or variable, an alias, a test), and those that a using-declaration
there takes from a namespace. Each batch includes its sources by
their path relative to TOP, so that it is the same text in every clone, and is
written only when its text changes. Prints the batches' paths, separated by
semicolons.

A source that names testing:: unqualified (GoogleTest's namespace, from the
file scope) never follows a source that opens the program's namespace there:
the tests' own vialtro::testing would then stand beside it, and the name
would be ambiguous.

With --strict (the libraries), a name that one source defines at file scope
keeps apart every source that names it at all, since a later source would
see it beside the name it means (an overload chosen without a word, an alias
hiding a class), unless a header that the source includes declares it, which
every source then means alike (a function of the library defined in one
source and called in another); and it keeps apart every source that
includes, directly or through other headers of the project, a header that
declares the same name at namespace scope, since the source would then see
that one beside its own (a local Sign(int) beside a header's Sign(double)).
And a source that leaves something in
effect for the text after it goes last in its batch, one such source to a
batch, so that no other source compiles under it: a using-directive at the
left margin for a namespace other than the program's own two (it would join
that namespace's names to the overload sets of every later source), and a
macro that it defines and does not undefine again.
"""
import json
import os
import re
import sys

TYPE = re.compile(r"(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\s*)?(?::[^:]|\{|$)")
ALIAS = re.compile(r"using\s+(\w+)\s*=")
USING = re.compile(r"using\s+(?!namespace\b)[\w:]*::(\w+)\s*;")
# The further names of a declaration of several: "const int A = 1, B = 2;".
FURTHER = re.compile(r",\s*(\w+)\s*[={]")
TEST = re.compile(r"(TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
DECLARATION = re.compile(r"(?:template\s*<.*>\s*)?[\w:<>,\s\*&]*?[\s\*&](\w+)\s*(?:\(|=|\{|\[|;)")
# A using-directive of the program's own namespaces, which nearly every source
# of a library opens anyway: it brings the names one level up only, where a
# later source's lookup reaches them after its own namespace's.
DIRECTIVE = re.compile(r"using\s+namespace\s+([\w:]+)\s*;")
OWN_NAMESPACES = ("vialtro", "polyra")
DEFINE = re.compile(r"#\s*define\s+(\w+)")
UNDEFINE = re.compile(r"#\s*undef\s+(\w+)")
NOT_DEFINITIONS = ("namespace", "using", "return", "typedef", "static_assert", "extern", "friend", "public",
                   "private", "protected", "case", "default", "else", "template")


COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\'', re.S)
WORD = re.compile(r"[A-Za-z_]\w*")
ANONYMOUS = re.compile(r"^\s*namespace\s*\{")


def code_of(text):
    """The text without its comments and strings, line for line."""
    return COMMENT_OR_TEXT.sub(lambda match: "\n" * match.group(0).count("\n"), text)


def words_of(path):
    """The identifiers that a file names outside its comments and strings."""
    with open(path, encoding="utf-8", errors="replace") as source:
        return set(WORD.findall(code_of(source.read())))


def names_of(path):
    """The names a source defines, those of them that may be the program's
    (a function or variable outside an anonymous namespace, not static), and
    those it takes from a namespace one by one."""
    names = set()
    shared = set()
    taken = set()
    with open(path, encoding="utf-8", errors="replace") as source:
        text = source.read()
    lines = text.splitlines()
    code = code_of(text).splitlines()
    # The open braces, innermost last: True for an anonymous namespace's.
    braces = []
    for number, line in enumerate(lines):
        anonymous = any(braces)
        if number < len(code):
            opened = ANONYMOUS.match(code[number]) is not None
            for char in code[number]:
                if char == "{":
                    braces.append(opened)
                    opened = False
                elif char == "}" and braces:
                    braces.pop()
        if not line or line[0] in " \t}/{#*\n\r)":
            continue
        line = line.strip()
        test = TEST.match(line)
        if test:
            names.add(f"{test.group(2)}_{test.group(3)}_Test")
            continue
        match = USING.match(line)
        if match:
            taken.add(match.group(1))
            continue
        match = TYPE.match(line) or ALIAS.match(line)
        if match:
            names.add(match.group(1))
            continue
        if line.split(" ", 1)[0].split("(", 1)[0] in NOT_DEFINITIONS:
            continue
        match = DECLARATION.match(line)
        # Macros (capitals) open tests and instantiations, not names.
        if match and not (match.group(1).isupper() and len(match.group(1)) > 2):
            names.add(match.group(1))
            if not anonymous and not line.startswith("static "):
                shared.add(match.group(1))
            if line[match.end(1):].lstrip()[:1] in ("=", "{", "["):
                names.update(FURTHER.findall(line))
    return names, shared, taken


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
# An enumeration whose values are names of its namespace (not enum class).
UNSCOPED_ENUM = re.compile(r"^enum(?!\s+(?:class|struct)\b)\s*\w*\s*(?::\s*[\w:]+\s*)?\{([^}]*)\}?", re.M | re.S)


def enumerators_of(path):
    """The values of the unscoped enumerations that a file declares at the
    left margin: names of the namespace, which no line of their own
    defines."""
    with open(path, encoding="utf-8", errors="replace") as source:
        code = code_of(source.read())
    names = set()
    for body in UNSCOPED_ENUM.findall(code):
        for item in body.split(","):
            match = re.match(r"\s*([A-Za-z_]\w*)", item)
            if match:
                names.add(match.group(1))
    return names


class Headers:
    """The project's headers that sources include, directly or not, and the
    names those headers declare at namespace scope. What a file includes and
    declares is kept in the cache file, if one is given, for as long as the
    file keeps its time and size: every library of a build reads most of the
    same headers."""

    def __init__(self, top, cache=None):
        self.top = top
        self.cache = cache
        self.known = {}
        self.changed = False
        if cache and os.path.exists(cache):
            try:
                with open(cache, encoding="utf-8") as stored:
                    self.known = json.load(stored)
            except (OSError, ValueError):
                self.known = {}
        self.included = {}

    def parsed(self, path):
        """The names that the file includes and those it declares."""
        status = os.stat(path)
        stamp = [status.st_mtime_ns, status.st_size]
        entry = self.known.get(path)
        if not entry or entry[0] != stamp or len(entry) < 4:
            with open(path, encoding="utf-8", errors="replace") as source:
                includes = INCLUDE.findall(source.read())
            entry = [stamp, includes, sorted(names_of(path)[0]), sorted(enumerators_of(path))]
            self.known[path] = entry
            self.changed = True
        return entry

    def direct(self, path):
        if path not in self.included:
            found = []
            for name in self.parsed(path)[1]:
                for base in (os.path.dirname(path), self.top):
                    header = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(header):
                        found.append(header)
                        break
            self.included[path] = found
        return self.included[path]

    def declared(self, source):
        """The names that the headers a source reads declare."""
        seen = set()
        stack = list(self.direct(source))
        names = set()
        while stack:
            header = stack.pop()
            if header in seen:
                continue
            seen.add(header)
            names.update(self.parsed(header)[2])
            stack.extend(self.direct(header))
        return names

    def read(self, source):
        """The headers a source reads, directly or through others."""
        seen = set()
        stack = list(self.direct(source))
        while stack:
            header = stack.pop()
            if header in seen:
                continue
            seen.add(header)
            stack.extend(self.direct(header))
        return seen

    def save(self):
        if self.cache and self.changed:
            os.makedirs(os.path.dirname(self.cache) or ".", exist_ok=True)
            with open(self.cache + ".new", "w", encoding="utf-8") as out:
                json.dump(self.known, out)
            os.replace(self.cache + ".new", self.cache)


OPENS_OWN = re.compile(r"^using\s+namespace\s+vialtro\s*;", re.M)
SAYS_TESTING = re.compile(r"(?<![\w:])testing\s*::")


def testing_of(path):
    """Whether the source opens the program's namespace at file scope, and
    whether it names testing:: without saying whose."""
    with open(path, encoding="utf-8", errors="replace") as source:
        code = code_of(source.read())
    return OPENS_OWN.search(code) is not None, SAYS_TESTING.search(code) is not None


def leaks_of(path):
    """What the source leaves in effect at its end for a source included after
    it: its using-directives of other namespaces, and its macros."""
    directives = set()
    macros = set()
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            match = DIRECTIVE.match(line)
            if match and match.group(1) not in OWN_NAMESPACES:
                directives.add(match.group(1))
            match = DEFINE.match(line.strip())
            if match:
                macros.add(match.group(1))
            match = UNDEFINE.match(line.strip())
            if match:
                macros.discard(match.group(1))
    return directives | macros


def main():
    arguments = sys.argv[1:]
    strict = False
    cache = None
    while arguments and arguments[0].startswith("--"):
        option = arguments.pop(0)
        if option == "--strict":
            strict = True
        elif option == "--cache":
            cache = arguments.pop(0)
        else:
            sys.exit(f"unknown option {option}")
    size, top, folder, sources = int(arguments[0]), arguments[1], arguments[2], arguments[3:]
    headers = Headers(top, cache)
    # A value of an enumeration that one header declares and another header
    # declares as another name (an enumerator beside a constant): two
    # sources that read the two headers go to different batches, whichever
    # the packing.
    reads = {source: headers.read(source) for source in sources}
    read = set().union(*reads.values()) if reads else set()
    places = {}
    for header in read:
        for name in headers.parsed(header)[3]:
            places.setdefault(name, set()).add(header)
    for header in read:
        for name in headers.parsed(header)[2]:
            if name in places:
                places[name].add(header)
    clashing = {name: where for name, where in places.items() if len(where) > 1}
    batches = []
    for source in sources:
        # Which header of each clashing name the source reads.
        sees = {name: where & reads[source] for name, where in clashing.items() if where & reads[source]}
        names, shared, taken = names_of(source)
        opens, says = testing_of(source)
        leaks = strict and bool(leaks_of(source))
        words = set()
        declared = set()
        own = set()
        if strict:
            declared = headers.declared(source)
            # A function or variable of the program that a header declares
            # is the same one in every source that names it.
            names -= shared & declared
            words = words_of(source)
            # Its own names that no header it reads declares as well.
            own = names - declared
        for batch in batches:
            # Two sources may take the same name from the same header; a
            # name defined in one clashes with the same name in the other.
            if (len(batch["sources"]) + bool(batch["leak"]) < size and not batch["names"] & (names | taken)
                    and not batch["taken"] & names and not (leaks and batch["leak"])
                    and not batch["names"] & words and not batch["words"] & names
                    and not batch["own"] & declared and not batch["declared"] & own
                    and not (says and batch["opens"])
                    and not any(batch["sees"].get(name, where) != where for name, where in sees.items())):
                break
        else:
            batch = {"sources": [], "names": set(), "taken": set(), "words": set(), "own": set(),
                     "declared": set(), "leak": None, "opens": False, "sees": {}}
            batches.append(batch)
        if leaks:
            batch["leak"] = source
        else:
            batch["sources"].append(source)
        batch["names"] |= names
        batch["taken"] |= taken
        batch["words"] |= words
        batch["own"] |= own
        batch["declared"] |= declared
        batch["opens"] = batch["opens"] or opens
        for name, where in sees.items():
            batch["sees"].setdefault(name, where)
    for batch in batches:
        if batch["leak"]:
            batch["sources"].append(batch["leak"])
    os.makedirs(folder, exist_ok=True)
    units = []
    for number, batch in enumerate(batches):
        text = "".join(f'#include "{os.path.relpath(source, top)}"\n' for source in batch["sources"])
        unit = os.path.join(folder, f"batch_{number}.cpp")
        old = None
        if os.path.exists(unit):
            with open(unit, encoding="utf-8") as existing:
                old = existing.read()
        if old != text:
            with open(unit, "w", encoding="utf-8") as out:
                out.write(text)
        units.append(unit)
    # Those of an earlier packing that made more batches.
    number = len(batches)
    while os.path.exists(os.path.join(folder, f"batch_{number}.cpp")):
        os.remove(os.path.join(folder, f"batch_{number}.cpp"))
        number += 1
    headers.save()
    print(";".join(units), end="")


if __name__ == "__main__":
    main()
