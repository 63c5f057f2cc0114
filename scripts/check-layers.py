#!/usr/bin/env python3
"""Checks the layer rule: a folder includes only headers of its own layer and
of the layers before it in VIALTRO_LAYERS (the top CMakeLists.txt). A folder
stands in the layer of its nearest ancestor that the list names, so a
subfolder stands with its parent unless the list names it on its own.

Tests, fuzz targets and benchmarks are programs over the libraries and may
use any of them; they are not checked.

    scripts/check-layers.py [SOURCE_DIR] [--layers "a b c"]

Prints every include that reaches above its folder's layer and exits with 1
when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
PROGRAM_FOLDERS = {"tests", "fuzz", "bench", "cmake"}


def read_layers(source_dir):
    with open(os.path.join(source_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"set\(VIALTRO_LAYERS\s+(.*?)\)", text, re.S)
    if not m:
        sys.exit("check-layers: no VIALTRO_LAYERS in the top CMakeLists.txt")
    return m.group(1).split()


def layer_of(path, index):
    """The nearest listed ancestor folder of a source-relative path."""
    parts = path.split("/")[:-1]
    while parts:
        folder = "/".join(parts)
        if folder in index:
            return folder
        parts.pop()
    return None


def sources(source_dir):
    for root, dirs, files in os.walk(source_dir):
        rel_root = os.path.relpath(root, source_dir)
        if rel_root == ".":
            rel_root = ""
        # Build trees and hidden folders hold no sources of ours.
        dirs[:] = [d for d in dirs
                   if not d.startswith(".") and d not in PROGRAM_FOLDERS
                   and not (rel_root == "" and d == "build")
                   and not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
        for name in files:
            if name.endswith((".h", ".hpp", ".cpp", ".cc", ".c")):
                yield (rel_root + "/" + name) if rel_root else name


def main(argv):
    source_dir = "."
    layers = None
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--layers":
            layers = args.pop(0).split()
        else:
            source_dir = a
    if layers is None:
        layers = read_layers(source_dir)
    index = {name: i for i, name in enumerate(layers)}
    breaks = 0
    for path in sorted(sources(source_dir)):
        own = layer_of(path, index)
        if own is None:
            continue
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = layer_of(m.group(1), index)
                if target is not None and index[target] > index[own]:
                    print(f"{path}:{number}: includes \"{m.group(1)}\" of {target}/, "
                          f"which stands above {own}/")
                    breaks += 1
    if breaks:
        print(f"check-layers: {breaks} include(s) reach above their folder's layer "
              "(the order is VIALTRO_LAYERS in the top CMakeLists.txt)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
