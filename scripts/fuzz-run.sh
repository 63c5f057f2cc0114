#!/bin/sh
# Runs every libFuzzer target of build/fuzz/bin for the given number of
# seconds each, on a copy of its corpus, with inputs up to 1 MB, 10 seconds
# and 2 GB per input. Any crash, leak, timeout or running out of memory fails
# the run; what was found is left in build/fuzz/findings/<target>/, beside the
# target's log (log.txt) and its result (status: ok or failed). Inputs that
# take longer than SLOW_UNIT seconds (default 2) are reported in the log as
# slow units and kept there as slow-unit-* files; they do not fail the run.
#
#   JOBS=N     run N targets at a time (default 1)
#   SLOW_UNIT=S report inputs slower than S seconds (default 2)
#   TARGETS=.. only these targets (names without fuzz_, space separated)
#   APP_TESTS=P then the main window's random-event run of the test program P
#              for as long (RANDOM_EVENTS=N events a seed; RANDOM_SEEDS="a b"
#              those seeds first, however long they take; RANDOM_PLATFORM=xcb
#              or offscreen every seed there, both each seed on each, else a
#              pair of seeds on each)
set -u
bin=build/fuzz/bin
out=build/fuzz/findings

# One target: fuzz_run_one <name> <seconds>. Prints its summary in one piece
# when it ends, so that the lines of parallel runs do not interleave.
fuzz_run_one() {
    name=$1
    seconds=$2
    target="$bin/fuzz_$name"
    work=$(mktemp -d)
    mkdir -p "$out/$name"
    rm -f "$out/$name/status"
    if [ -d "fuzz/corpus/$name" ]; then
        cp -r "fuzz/corpus/$name/." "$work/"
    fi
    if "$target" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" \
        -report_slow_units="${SLOW_UNIT:-2}" -print_final_stats=1 -artifact_prefix="$out/$name/" "$work" \
        >"$out/$name/log.txt" 2>&1; then
        status=ok
    else
        status=failed
    fi
    rm -rf "$work"
    {
        echo "== $name: $seconds s"
        [ "$status" = ok ] || tail -n 30 "$out/$name/log.txt"
        grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^stat::slowest_unit_time_sec" "$out/$name/log.txt" |
            tr '\n' ' '
        echo
        slow=$(grep -c "^Slowest unit:" "$out/$name/log.txt")
        [ "$slow" = 0 ] || echo "slow units reported: $slow (see $out/$name/log.txt)"
    } >"$out/$name/summary.txt"
    cat "$out/$name/summary.txt"
    echo "$status" >"$out/$name/status"
}

if [ "${1:-}" = "--one" ]; then
    fuzz_run_one "$2" "$3"
    exit 0
fi

seconds=${1:-60}
jobs=${JOBS:-1}
case "$jobs" in
    '' | *[!0-9]* | 0) echo "JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;;
esac
[ -d "$bin" ] || { echo "no fuzz build: run make fuzz first" >&2; exit 1; }

names=""
if [ -n "${TARGETS:-}" ]; then
    for name in $TARGETS; do
        [ -x "$bin/fuzz_$name" ] || { echo "no fuzz target fuzz_$name in $bin" >&2; exit 2; }
        names="$names $name"
    done
else
    for target in "$bin"/fuzz_*; do
        [ -x "$target" ] || continue
        names="$names $(basename "$target" | sed 's/^fuzz_//')"
    done
fi
[ -n "$names" ] || { echo "no fuzz targets in $bin" >&2; exit 1; }

for name in $names; do
    mkdir -p "$out/$name"
    rm -f "$out/$name/status"
done
echo "fuzzing$names: $seconds s each, $jobs at a time"
# xargs runs the targets JOBS at a time; each records its own result, read
# below, so a failure of one never stops the others.
printf '%s\n' $names | xargs -P "$jobs" -I '{}' sh "$0" --one '{}' "$seconds"

failed=""
for name in $names; do
    [ "$(cat "$out/$name/status" 2>/dev/null)" = ok ] || failed="$failed $name"
done
# The random-event run of the main window when APP_TESTS names the test
# build's program (make fuzz-run does): the seeds given, then seeds on from
# the last (or from one the clock gives) until as many seconds as each target
# ran have passed since the run began,
# RANDOM_EVENTS events each; each seed is printed.
if [ -n "${APP_TESTS:-}" ]; then
    echo "== random events of the main window: seeds ${RANDOM_SEEDS:-none given}, then $seconds s," \
        "${RANDOM_EVENTS:-1000} events a seed, platform ${RANDOM_PLATFORM:-xcb and offscreen by pairs}"
    if [ -n "${RANDOM_SEEDS:-}" ]; then
        VIALTRO_RANDOM_SEEDS=$RANDOM_SEEDS
        export VIALTRO_RANDOM_SEEDS
    fi
    VIALTRO_RANDOM_SECONDS=$seconds VIALTRO_RANDOM_EVENTS=${RANDOM_EVENTS:-1000} \
        VIALTRO_RANDOM_PLATFORM=${RANDOM_PLATFORM:-} ASAN_OPTIONS=detect_leaks=1 \
        QT_QPA_PLATFORM=offscreen "$APP_TESTS" --gtest_filter='RandomEvents.SeededRuns*' || failed="$failed random-events"
fi
if [ -n "$failed" ]; then
    echo "fuzzing failed:$failed" >&2
    exit 1
fi
echo "every fuzz target ran $seconds s clean"
