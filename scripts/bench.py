#!/usr/bin/env python3
"""Runs every benchmark program of a build (bin/bench_*) and prints, at the
end, one line per comparison with a peer: the case, our time, the peer's
time and the ratio peer / ours.

A benchmark joins the table by its counters: a counter named
<peer>_per_<ours> beside <peer>_ms and <ours>_ms (for instance
qpainter_per_engine, qpainter_ms and engine_ms) is one comparison. Nothing
else is needed: a new bench_* program that reports such counters shows up.

A second table shows how times grow with the input's size: a counter named
<large>_over_<small> beside <large>_ms and <small>_ms (for instance
v3200_over_v200, v3200_ms and v200_ms) is one row, and a counter
<large>_over_<small>_limit, when present, is the most the ratio may be
(rows above it are marked).

Usage: bench.py BIN_FOLDER [--filter REGEX] [--min-ratio R]
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

RATIO = re.compile(r"^(?P<peer>.+)_per_(?P<ours>.+)$")
GROWTH = re.compile(r"^(?P<large>.+)_over_(?P<small>.+?)$")


def comparisons(program, report):
    """The table rows of one program's JSON report."""
    rows = []
    for b in report.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        for name in b:
            m = RATIO.match(name)
            if not m:
                continue
            peer, ours = m.group("peer"), m.group("ours")
            peer_ms, ours_ms = b.get(peer + "_ms"), b.get(ours + "_ms")
            if not isinstance(peer_ms, (int, float)) or not isinstance(ours_ms, (int, float)):
                continue
            ratio = peer_ms / ours_ms if ours_ms > 0 else 0.0
            rows.append((program + "/" + b["name"], ours, ours_ms, peer, peer_ms, ratio))
    return rows


def growths(program, report):
    """The growth rows of one program's JSON report: case, small, its ms,
    large, its ms, the ratio and its limit (None without one)."""
    rows = []
    for b in report.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        for name in b:
            m = GROWTH.match(name)
            if not m or name.endswith("_limit"):
                continue
            large, small = m.group("large"), m.group("small")
            large_ms, small_ms = b.get(large + "_ms"), b.get(small + "_ms")
            if not isinstance(large_ms, (int, float)) or not isinstance(small_ms, (int, float)):
                continue
            ratio = large_ms / small_ms if small_ms > 0 else 0.0
            limit = b.get(name + "_limit")
            limit = limit if isinstance(limit, (int, float)) else None
            rows.append((program + "/" + b["name"], small, small_ms, large, large_ms, ratio, limit))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin")
    parser.add_argument("--filter", help="only benchmarks matching this regular expression (Google Benchmark's filter)")
    parser.add_argument("--min-ratio", type=float, default=1.5, help="mark comparisons below this ratio (1.5)")
    args = parser.parse_args()

    programs = sorted(p for p in os.listdir(args.bin)
                      if p.startswith("bench_") and os.access(os.path.join(args.bin, p), os.X_OK))
    if not programs:
        print("bench: no benchmark programs in " + args.bin, file=sys.stderr)
        return 1
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    rows, grown, failed = [], [], []
    with tempfile.TemporaryDirectory() as tmp:
        for p in programs:
            out = os.path.join(tmp, p + ".json")
            command = [os.path.join(args.bin, p), "--benchmark_out=" + out, "--benchmark_out_format=json"]
            if args.filter:
                command.append("--benchmark_filter=" + args.filter)
            print("== " + p, flush=True)
            code = subprocess.run(command, env=env).returncode
            try:
                with open(out, encoding="utf-8") as f:
                    report = json.load(f)
            except (OSError, ValueError):
                report = None
            if args.filter and not (report and report.get("benchmarks")):
                continue  # none of its benchmarks matches the filter
            if code != 0 or report is None:
                failed.append(p)
            if report:
                rows += comparisons(p[len("bench_"):], report)
                grown += growths(p[len("bench_"):], report)

    print()
    print("Comparisons with peers, one run each, %d cores, load average %.1f:" % (os.cpu_count() or 0, os.getloadavg()[0]))
    width = max([len(r[0]) for r in rows] + [4])
    print("%-*s  %-10s %10s  %-16s %10s  %7s" % (width, "case", "ours", "ms", "peer", "ms", "ratio"))
    for case, ours, ours_ms, peer, peer_ms, ratio in rows:
        mark = "  below %.1fx" % args.min_ratio if ratio < args.min_ratio else ""
        print("%-*s  %-10s %10.2f  %-16s %10.2f  %6.2fx%s" % (width, case, ours, ours_ms, peer, peer_ms, ratio, mark))
    if grown:
        print()
        print("Growth with the input's size (larger / smaller):")
        width = max(len(r[0]) for r in grown)
        print("%-*s  %-8s %10s  %-8s %10s  %7s" % (width, "case", "smaller", "ms", "larger", "ms", "growth"))
        for case, small, small_ms, large, large_ms, ratio, limit in grown:
            mark = "  above %gx" % limit if limit is not None and ratio > limit else ""
            print("%-*s  %-8s %10.2f  %-8s %10.2f  %6.2fx%s" % (width, case, small, small_ms, large, large_ms, ratio, mark))
    if failed:
        print("bench: failed: " + " ".join(sorted(set(failed))), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
