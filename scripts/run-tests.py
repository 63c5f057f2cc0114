#!/usr/bin/env python3
"""Runs every test of a build preset with ctest, the way `make test` does.

    run-tests.py PRESET [JOBS]

A suite that fails fails the run. The one exception is a failure of the
leak checker's own tracer at a process's exit (LeakSanitizer stops the
process to scan its memory; on a loaded machine the tracer itself can be
killed or time out, and it then ends the process with an error of its own
that says nothing about the program): only a suite whose whole failure is
that is run once more on its own, and the run names it at the end. Every
other failure is a fault of the program or of its test, and is reported as
such, whether or not it would pass a second time.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# What LeakSanitizer prints when its tracer, not the program, failed.
TRACER_FAILURE = (
    "LeakSanitizer has encountered a fatal error",
    "Tracer caught signal",
)
# A test that found a leak prints this; that is the program's fault.
LEAK_FOUND = "ERROR: LeakSanitizer: detected memory leaks"


def failed_tests(junit_file):
    """The failed tests of a ctest JUnit report, each with its output."""
    failed = {}
    root = ET.parse(junit_file).getroot()
    for case in root.iter("testcase"):
        status = case.get("status", "")
        if status in ("run", "notrun", "disabled") and case.find("failure") is None:
            continue
        if case.find("failure") is None and status != "fail":
            continue
        out = "".join(e.text or "" for e in case.iter("system-out"))
        failed[case.get("name")] = out
    return failed


def only_the_tracer_failed(output):
    return any(t in output for t in TRACER_FAILURE) and LEAK_FOUND not in output


def ctest(preset, jobs, junit_file, extra):
    command = ["ctest", "--preset", preset, "-j", str(jobs), "--output-junit", junit_file,
               "--test-output-size-failed", "4000000", "--test-output-truncation", "middle"] + extra
    return subprocess.call(command)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    preset = sys.argv[1]
    jobs = sys.argv[2] if len(sys.argv) > 2 else str(os.cpu_count() or 2)
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "tests.xml")
        if ctest(preset, jobs, report, []) == 0:
            return 0
        try:
            failed = failed_tests(report)
        except (OSError, ET.ParseError) as e:
            print(f"== the tests failed, and their report could not be read ({e})")
            return 1
        if not failed:
            print("== ctest failed before any test failed (see above)")
            return 1
        tracer = sorted(n for n, out in failed.items() if only_the_tracer_failed(out))
        faults = sorted(n for n in failed if n not in tracer)
        if faults:
            print("== these suites FAILED (a failure that may pass when run again is a fault all the same):")
            for name in faults:
                print(f"   {name}")
        if tracer:
            print("== the leak checker's tracer failed at the exit of these suites; each runs once more:")
            for name in tracer:
                print(f"   {name}")
            pattern = "^(" + "|".join(re.escape(n) for n in tracer) + ")$"
            again = os.path.join(work, "again.xml")
            if ctest(preset, 1, again, ["-R", pattern]) != 0:
                print("== a suite whose leak checker failed failed again")
                return 1
            print("== the suites above passed when run again (only the leak checker's tracer had failed)")
        return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
