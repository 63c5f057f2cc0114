#!/usr/bin/env python3
"""What `make test` reruns: a small ctest project of its own with a suite
that passes, one that fails, one whose leak checker found a leak and one
whose leak checker's tracer failed at exit. Only the last is run again; the
others fail the run, as they would on any machine."""
import json
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

RUNNER = Path(__file__).resolve().parent / "run-tests.py"


def project(root, tests):
    lines = ["cmake_minimum_required(VERSION 3.25)", "project(t NONE)", "enable_testing()"]
    for name, script in tests.items():
        (root / f"{name}.sh").write_text(script)
        lines.append(f'add_test(NAME {name} COMMAND sh ${{CMAKE_SOURCE_DIR}}/{name}.sh)')
    (root / "CMakeLists.txt").write_text("\n".join(lines) + "\n")
    presets = {"version": 6,
               "configurePresets": [{"name": "t", "binaryDir": "${sourceDir}/b"}],
               "testPresets": [{"name": "t", "configurePreset": "t"}]}
    (root / "CMakePresets.json").write_text(json.dumps(presets))
    subprocess.run(["cmake", "--preset", "t"], cwd=root, check=True, capture_output=True)


def run(root):
    done = subprocess.run([sys.executable, str(RUNNER), "t", "2"], cwd=root, capture_output=True, text=True)
    return done.returncode, done.stdout


# A suite whose tracer fails only on its first run: it counts its runs in a file.
FLAKY_TRACER = textwrap.dedent("""\
    if [ -f ran ]; then exit 0; fi
    touch ran
    echo '==7==LeakSanitizer has encountered a fatal error.'
    exit 1
    """)


class RunTests(unittest.TestCase):
    def test_a_failure_that_would_pass_when_run_again_fails_the_run(self):
        with tempfile.TemporaryDirectory() as d:
            root = Path(d)
            once = "if [ -f once ]; then exit 0; fi\ntouch once\necho 'Expected: (shown) > (0)'\nexit 1\n"
            project(root, {"passes": "exit 0\n", "fails_once": once})
            rc, out = run(root)
            self.assertNotEqual(rc, 0)
            self.assertIn("FAILED", out)
            self.assertIn("fails_once", out)

    def test_a_leak_found_is_never_taken_for_the_tracers_failure(self):
        with tempfile.TemporaryDirectory() as d:
            root = Path(d)
            leak = ("echo '==1==ERROR: LeakSanitizer: detected memory leaks'\n"
                    "echo '==1==LeakSanitizer has encountered a fatal error.'\nexit 1\n")
            project(root, {"leaks": leak})
            rc, out = run(root)
            self.assertNotEqual(rc, 0)
            self.assertNotIn("runs once more", out)

    def test_only_the_tracers_failure_at_exit_is_run_again_and_named(self):
        with tempfile.TemporaryDirectory() as d:
            root = Path(d)
            project(root, {"passes": "exit 0\n", "tracer": FLAKY_TRACER})
            rc, out = run(root)
            self.assertEqual(rc, 0, out)
            self.assertIn("runs once more:\n   tracer\n", out)
            self.assertIn("passed when run again", out)

    def test_all_passing_says_nothing_more(self):
        with tempfile.TemporaryDirectory() as d:
            root = Path(d)
            project(root, {"passes": "exit 0\n"})
            rc, out = run(root)
            self.assertEqual(rc, 0)
            self.assertNotIn("==", out.replace("==1==", ""))


if __name__ == "__main__":
    unittest.main()
