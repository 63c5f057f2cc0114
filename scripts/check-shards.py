#!/usr/bin/env python3
"""Every test of a suite that runs in shards runs in exactly one of them.

    check-shards.py BUILD_DIR

ctest runs a long table as shards (<suite>-<k>of<n>), each with a filter
naming its tests (cmake/gtest_suites.cmake writes them, in each test
program's <program>_suites.cmake). A test missing from every filter would
never run, and nothing else would say so; a test named twice would run
twice. For each program with shards its own list of tests
(--gtest_list_tests) is compared with the tests its shards name.
"""
import os
import re
import subprocess
import sys

ADD_TEST = re.compile(r"add_test\(\[==\[(.*?)\]==\] \[==\[(.*?)\]==\] \[==\[--gtest_filter=(.*?)\]==\]\)")
SHARD = re.compile(r"^(.*)-(\d+)of(\d+)$")


def listed_tests(program):
    """The program's enabled tests, as Suite.Test."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
    out = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, env=env,
                         timeout=120, check=True).stdout
    tests, suite = [], None
    for line in out.splitlines():
        line = re.sub(r" *#.*$", "", line)
        if not line.startswith(" ") and line.endswith("."):
            suite = line[:-1]
        elif line.startswith("  ") and suite is not None:
            test = line.strip()
            if not test.startswith("DISABLED_") and not re.search(r"(^|/)DISABLED_", suite):
                tests.append(suite + "." + test)
    return tests


def faults_of(suites_file):
    """What is wrong with the shards of one program's list of suites."""
    shards = {}  # program -> suite -> {shard number: [tests]}
    totals = {}
    with open(suites_file, encoding="utf-8") as f:
        for name, program, filter_ in ADD_TEST.findall(f.read()):
            m = SHARD.match(name)
            if not m:
                continue
            suite, number, total = m.group(1), int(m.group(2)), int(m.group(3))
            shards.setdefault(program, {}).setdefault(suite, {})[number] = filter_.split(":")
            totals[(program, suite)] = total
    faults = []
    for program, suites in shards.items():
        tests = listed_tests(program)
        for suite, by_number in suites.items():
            total = totals[(program, suite)]
            if sorted(by_number) != list(range(1, total + 1)):
                faults.append("%s: shards %s of %d" % (suite, sorted(by_number), total))
            named = [t for shard in by_number.values() for t in shard]
            want = [t for t in tests if t.split(".", 1)[0] == suite]
            for t in sorted(set(named)):
                if named.count(t) > 1:
                    faults.append("%s runs in %d shards" % (t, named.count(t)))
            for t in sorted(set(want) - set(named)):
                faults.append("%s runs in no shard" % t)
            for t in sorted(set(named) - set(want)):
                faults.append("%s is named by a shard but is not a test of %s" % (t, os.path.basename(program)))
            if any("*" in t or "?" in t for t in named):
                faults.append("%s: a shard's filter holds a pattern" % suite)
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    faults, programs = [], 0
    for folder, _, files in os.walk(sys.argv[1]):
        for name in files:
            if name.endswith("_suites.cmake") and not name.endswith("_suites_include.cmake"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    if not re.search(r"-\d+of\d+\]==\]", f.read()):
                        continue
                programs += 1
                faults += faults_of(path)
    for fault in faults:
        print(fault)
    if programs == 0:
        print("no program runs shards: the lists of suites were not found under", sys.argv[1])
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
