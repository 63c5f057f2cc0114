#!/bin/sh
# Runs every libFuzzer target of build/fuzz/bin for the given number of
# seconds each, on a copy of its corpus, with inputs up to 1 MB, 5 seconds
# and 2 GB per input. Any crash, leak, timeout or running out of memory fails
# the run; what was found is left in build/fuzz/findings/<target>/.
set -u
seconds=${1:-60}
bin=build/fuzz/bin
out=build/fuzz/findings
[ -d "$bin" ] || { echo "no fuzz build: run make fuzz first" >&2; exit 1; }
failed=""
for target in "$bin"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target" | sed 's/^fuzz_//')
    work=$(mktemp -d)
    mkdir -p "$out/$name"
    if [ -d "fuzz/corpus/$name" ]; then
        cp -r "fuzz/corpus/$name/." "$work/"
    fi
    echo "== $name: $seconds s"
    if ! "$target" -max_len=1048576 -timeout=5 -rss_limit_mb=2048 -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$out/$name/" "$work" >"$out/$name/log.txt" 2>&1; then
        failed="$failed $name"
        tail -n 30 "$out/$name/log.txt"
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$out/$name/log.txt" | tr '\n' ' '
    echo
    rm -rf "$work"
done
if [ -n "$failed" ]; then
    echo "fuzzing failed:$failed" >&2
    exit 1
fi
echo "every fuzz target ran $seconds s clean"
