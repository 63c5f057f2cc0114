#!/usr/bin/env python3
"""A precompiled header of the fuzz build (clang) serves a clone in another
folder once the folder that made it is gone, as one that the clone takes
from the shared compile cache must.

usage: check-fuzz-pch.py BUILD_FOLDER

Makes the model libraries' precompiled header with the build's own command
in a folder of its own, moves the header and its precompiled header to a
second folder, removes the first, and compiles a source there with the
options of an object of the build that uses it. Fails when clang refuses
the precompiled header, as it did every compile of a clone whose cached
header named a folder no longer there.
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

KIND = "vialtro_pch_model.dir"


def commands(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return json.load(f)


def made_and_used(entries):
    """The command that makes the kind's precompiled header and one that
    compiles an object with it."""
    make = use = None
    for e in entries:
        words = shlex.split(e["command"])
        if KIND not in e["command"]:
            continue
        if "-emit-pch" in words:
            make = (e, words)
        elif "-include" in words and use is None:
            use = (e, words)
    return make, use


def header_of(words):
    return words[words.index("-include") + 1]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    (make_entry, make), used = made_and_used(commands(build))
    if not make_entry or not used:
        print(f"check-fuzz-pch: no precompiled header of {KIND} in {build}")
        return 1
    use_entry, use = used
    header = header_of(make)
    source = make_entry["file"]
    with tempfile.TemporaryDirectory() as work:
        first, second = os.path.join(work, "first"), os.path.join(work, "second")
        os.makedirs(first)
        os.makedirs(second)
        made_header = os.path.join(first, os.path.basename(header))
        made_source = os.path.join(first, os.path.basename(source))
        shutil.copy(header, made_header)
        shutil.copy(source, made_source)
        pch = made_header + ".pch"
        command = []
        skip = False
        for i, w in enumerate(make):
            if skip:
                skip = False
                continue
            if w == "-o":
                command += ["-o", pch]
                skip = True
            elif w == "-c":
                command += ["-c", made_source]
                skip = True
            elif w == header:
                command.append(made_header)
            else:
                command.append(w)
        r = subprocess.run(command, cwd=first, capture_output=True, text=True)
        if r.returncode != 0:
            print("check-fuzz-pch: the precompiled header was not made:\n" + r.stderr[-2000:])
            return 1
        moved = os.path.join(second, os.path.basename(header))
        shutil.copy(made_header, moved)
        shutil.copy(pch, moved + ".pch")
        shutil.rmtree(first)
        test = os.path.join(second, "uses_the_header.cpp")
        with open(test, "w", encoding="utf-8") as f:
            f.write("#include <string>\n#include <vector>\n"
                    "int Count(const std::vector<std::string>& v) { return static_cast<int>(v.size()); }\n")
        command = []
        skip = False
        for w in use:
            if skip:
                skip = False
                continue
            if w in ("-o", "-MT", "-MF"):
                skip = True
                if w == "-o":
                    command += ["-o", test + ".o"]
            elif w == "-c":
                command += ["-c", test]
                skip = True
            elif w == "-MD":
                continue
            elif w == header_of(use):
                command.append(moved)
            else:
                command.append(w)
        r = subprocess.run(command, cwd=second, capture_output=True, text=True)
        if r.returncode != 0:
            print("check-fuzz-pch: a precompiled header moved to another folder, the one that made it gone, "
                  "was refused:\n" + r.stderr[-2000:])
            return 1
    print("check-fuzz-pch: the fuzz build's precompiled header serves another folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
