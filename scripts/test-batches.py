#!/usr/bin/env python3
"""Pack the sources of a test program into batches, each compiled as one
translation unit that includes its sources.

usage: test-batches.py SIZE TOP OUTPUT_FOLDER SOURCE...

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
"""
import os
import re
import sys

TYPE = re.compile(r"(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?:final\s*)?(?::[^:]|\{|$)")
ALIAS = re.compile(r"using\s+(\w+)\s*=")
USING = re.compile(r"using\s+(?!namespace\b)[\w:]*::(\w+)\s*;")
# The further names of a declaration of several: "const int A = 1, B = 2;".
FURTHER = re.compile(r",\s*(\w+)\s*=")
TEST = re.compile(r"(TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
DECLARATION = re.compile(r"(?:template\s*<.*>\s*)?[\w:<>,\s\*&]*?[\s\*&](\w+)\s*(?:\(|=|\{|\[|;)")
NOT_DEFINITIONS = ("namespace", "using", "return", "typedef", "static_assert", "extern", "friend", "public",
                   "private", "protected", "case", "default", "else", "template")


def names_of(path):
    """The names a source defines, and those it takes from a namespace one by one."""
    names = set()
    taken = set()
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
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
                if "=" in line and "(" not in line.split("=", 1)[0]:
                    names.update(FURTHER.findall(line))
    return names, taken


def main():
    size, top, folder, sources = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
    batches = []
    for source in sources:
        names, taken = names_of(source)
        for batch in batches:
            # Two sources may take the same name from the same header; a
            # name defined in one clashes with the same name in the other.
            if (len(batch["sources"]) < size and not batch["names"] & (names | taken)
                    and not batch["taken"] & names):
                break
        else:
            batch = {"sources": [], "names": set(), "taken": set()}
            batches.append(batch)
        batch["sources"].append(source)
        batch["names"] |= names
        batch["taken"] |= taken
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
    print(";".join(units), end="")


if __name__ == "__main__":
    main()
