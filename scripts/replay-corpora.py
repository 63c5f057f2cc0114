#!/usr/bin/env python3
"""Replays every fuzz corpus through the fuzz build's own targets.

    replay-corpora.py BIN_FOLDER [JOBS]

The test build replays each corpus too (the fuzz_replay_ tests), but its
objects are optimised and its frames small: an input that only the fuzz
build's unoptimised, sanitized code cannot take (a stack it overflows, a
check it trips) passes there. Here each fuzz_<name> program of BIN_FOLDER
(build/fuzz/bin) runs once over the files of fuzz/corpus/<name>/, JOBS
programs at a time, each input once and no fuzzing. A crash, a leak, a
sanitizer's report, a failed check or an input that takes more than 60
seconds fails the run, named with the end of its output.
"""
import concurrent.futures
import os
import subprocess
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def corpus_files(name):
    folder = os.path.join(SOURCE, "fuzz", "corpus", name)
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, f) for f in os.listdir(folder) if os.path.isfile(os.path.join(folder, f)))


def replay(target, files):
    """The target's result over its files: (ok, the end of its output)."""
    # Files, never a folder: given a folder, libFuzzer fuzzes into it.
    command = [target, "-rss_limit_mb=2048", "-timeout=60"] + files
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1"))
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, cwd=SOURCE)
    output = run.stdout.decode("utf-8", "replace")
    return run.returncode == 0, "\n".join(output.splitlines()[-40:])


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else (os.cpu_count() or 2)
    if not os.path.isdir(folder):
        print(f"== no fuzz build in {folder}: build it first (make fuzz)", file=sys.stderr)
        return 1
    targets = sorted(f for f in os.listdir(folder) if f.startswith("fuzz_") and os.access(os.path.join(folder, f), os.X_OK))
    work = [(t, corpus_files(t[len("fuzz_"):])) for t in targets]
    work = [(t, files) for t, files in work if files]
    if not work:
        print(f"== no fuzz targets with a corpus in {folder}", file=sys.stderr)
        return 1
    started = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        results = {pool.submit(replay, os.path.join(folder, t), files): t for t, files in work}
        for future in concurrent.futures.as_completed(results):
            ok, tail = future.result()
            if not ok:
                failed.append((results[future], tail))
    inputs = sum(len(files) for _, files in work)
    seconds = time.monotonic() - started
    for name, tail in sorted(failed):
        print(f"== {name} FAILED on its corpus in the fuzz build:\n{tail}\n")
    print(f"== fuzz corpora through the fuzz build: {len(work)} targets, {inputs} inputs, "
          f"{seconds:.0f} s, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
