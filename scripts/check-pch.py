#!/usr/bin/env python3
"""Every precompiled header of a build serves a clone in another folder once
the folder that made it is gone, as one that the clone takes from the shared
compile cache must.

usage: check-pch.py BUILD_FOLDER...

The precompiled headers are those the build's compile database makes (each
kind of target has one, GCC's .gch or clang's .pch). For each, the header is
made with the build's own command in a folder of its own, the header and its
precompiled header are moved to a second folder, the first is removed, and a
source is compiled there with the options of an object of the build that
uses it. Fails when a compiler refuses a precompiled header so moved, as
clang did every compile of a clone whose cached header named a folder no
longer there, or when a build makes none (unless VIALTRO_PCH is off)
or one that no object uses.
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

SUFFIXES = (".pch", ".gch")


def output_of(words):
    return words[words.index("-o") + 1] if "-o" in words else ""


def header_of(words):
    return words[words.index("-include") + 1] if "-include" in words else ""


def precompiled_headers(build):
    """(making entry, its words, a using entry's words) for each precompiled
    header the build's compile database makes."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [(e, shlex.split(e["command"])) for e in json.load(f)]
    found = []
    for e, words in entries:
        out = output_of(words)
        if not out.endswith(SUFFIXES) or "-x" not in words:
            continue
        header = header_of(words)
        use = next((w for f, w in entries if header_of(w) == header and not output_of(w).endswith(SUFFIXES)),
                   None)
        found.append((e, words, use))
    return found


def pch_off(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            return any(line.strip() in ("VIALTRO_PCH:BOOL=OFF", "VIALTRO_PCH:BOOL=0") for line in f)
    except OSError:
        return False


def replaced(words, replace, drop=()):
    """The words with each option of replace given its new value, and the
    options of drop left out with their values."""
    out = []
    skip = False
    for w in words:
        if skip:
            skip = False
            continue
        if w in drop:
            skip = True
        elif w in replace:
            out += [w, replace[w]]
            skip = True
        elif w == "-MD":
            continue
        else:
            out.append(w)
    return out


def check(build, entry, make, use):
    header = header_of(make)
    suffix = os.path.splitext(output_of(make))[1]
    name = os.path.basename(os.path.dirname(header))
    with tempfile.TemporaryDirectory() as work:
        first, second = os.path.join(work, "first"), os.path.join(work, "second")
        os.makedirs(first)
        os.makedirs(second)
        made_header = os.path.join(first, os.path.basename(header))
        made_source = os.path.join(first, os.path.basename(entry["file"]))
        shutil.copy(header, made_header)
        shutil.copy(entry["file"], made_source)
        command = [made_header if w == header else w
                   for w in replaced(make, {"-o": made_header + suffix, "-c": made_source}, ("-MT", "-MF"))]
        r = subprocess.run(command, cwd=first, capture_output=True, text=True)
        if r.returncode != 0:
            return f"{build}: {name}: the precompiled header was not made:\n{r.stderr[-2000:]}"
        moved = os.path.join(second, os.path.basename(header))
        shutil.copy(made_header, moved)
        shutil.copy(made_header + suffix, moved + suffix)
        shutil.rmtree(first)
        test = os.path.join(second, "uses_the_header.cpp")
        with open(test, "w", encoding="utf-8") as f:
            f.write("#include <string>\n#include <vector>\n"
                    "int Count(const std::vector<std::string>& v) { return static_cast<int>(v.size()); }\n")
        # -Winvalid-pch, which the builds pass, turns a header the compiler
        # would silently read again from its text into a warning; it fails
        # the check here.
        command = [moved if w == header_of(use) else w
                   for w in replaced(use, {"-o": test + ".o", "-c": test}, ("-MT", "-MF"))] + ["-Werror"]
        r = subprocess.run(command, cwd=second, capture_output=True, text=True)
        if r.returncode != 0:
            return (f"{build}: {name}: a precompiled header moved to another folder, the one that made it gone, "
                    f"was refused:\n{r.stderr[-2000:]}")
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    failures = []
    for build in (os.path.abspath(b) for b in sys.argv[1:]):
        found = precompiled_headers(build)
        if not found and pch_off(build):
            print(f"check-pch: {os.path.basename(build)} precompiles no headers (VIALTRO_PCH is off)")
        elif not found:
            failures.append(f"{build}: its compile database makes no precompiled header")
        for entry, make, use in found:
            name = os.path.basename(os.path.dirname(header_of(make)))
            if use is None:
                failures.append(f"{build}: {name}: no object uses the precompiled header")
                continue
            failure = check(build, entry, make, use)
            if failure:
                failures.append(failure)
            else:
                print(f"check-pch: {os.path.basename(build)} {name}: serves another folder")
    for f in failures:
        print("check-pch: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
