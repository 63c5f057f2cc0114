# The two commands of the README:
#   make run    installs what is missing, builds Vialtro and starts it on the sample project
#               (the English one; SAMPLE=samples/Sample.qzw for the Greek one)
#   make test   installs what is missing, builds everything, builds every fuzz
#               target with clang as make fuzz does (and compiles three libraries
#               with clang's warnings as errors), and runs every test
#   make bench  builds the release benchmarks, runs them all and prints the table of
#               comparisons with their peers (scripts/bench.py)
# CI sets CI=true, which builds with the ci preset instead of dev: the same
# objects in another folder, so that a clone shares the compile cache with the
# working tree's build.

ifeq ($(CI),true)
TEST_PRESET := ci
else
TEST_PRESET := dev
endif
RUN_PRESET := release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAMPLE := samples/Sample_EN.qzw

.PHONY: all run test bench deps build-run build-test build-fuzz build-random-events clang-check fuzz fuzz-run clean

all: build-test

deps:
	@sh scripts/install-deps.sh

build/$(RUN_PRESET)/build.ninja: | deps
	cmake --preset $(RUN_PRESET)

build/$(TEST_PRESET)/build.ninja: | deps
	cmake --preset $(TEST_PRESET)

build-run: deps build/$(RUN_PRESET)/build.ninja
	cmake --build --preset $(RUN_PRESET) --target vialtro -j $(JOBS)

build-test: deps build/$(TEST_PRESET)/build.ninja
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)

run: build-run
	sh scripts/run.sh build/$(RUN_PRESET)/bin/vialtro $(SAMPLE)

# What only clang refuses or warns of breaks the fuzz build: the sources of
# three libraries (one that uses C++20 throughout, two of plain model code),
# compiled by the fuzz build (clang) in its own folder with warnings as
# errors, without the libraries below them (vialtro_clang_check).
build/fuzz/build.ninja: | deps
	cmake --preset fuzz

clang-check: deps build/fuzz/build.ninja
	cmake --build --preset fuzz --target vialtro_clang_check -j $(JOBS)

# Every fuzz target, built with clang and libFuzzer (vialtro_fuzz_targets:
# the targets and the libraries they link, nothing else). The tests build
# them too, so that a target clang cannot build fails the tests.
build-fuzz: deps build/fuzz/build.ninja
	cmake --build --preset fuzz --target vialtro_fuzz_targets -j $(JOBS)

# Every test of the preset (scripts/run-tests.py): a suite that fails fails
# the run. Only a suite whose one failure is the leak checker's own tracer at
# its exit (seen on loaded machines) is run once more, and named at the end.
# Then every fuzz corpus through the fuzz build's own targets
# (scripts/replay-corpora.py): the tests replay them in the test build,
# whose code is optimised otherwise. And each precompiled header of the test
# and fuzz builds, made in one folder, serves another once the first is
# gone, as one taken from the shared compile cache must
# (scripts/check-pch.py). All run; any failing fails.
test: build-test clang-check build-fuzz
	@status=0; python3 scripts/run-tests.py $(TEST_PRESET) $(JOBS) || status=1; \
	    python3 scripts/replay-corpora.py build/fuzz/bin $(JOBS) || status=1; \
	    python3 scripts/check-pch.py build/$(TEST_PRESET) build/fuzz || status=1; exit $$status

bench: deps build/$(RUN_PRESET)/build.ninja
	cmake --build --preset $(RUN_PRESET) --target benchmarks -j $(JOBS)
	python3 scripts/bench.py build/$(RUN_PRESET)/bin

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target vialtro_fuzz_targets -j $(JOBS)

# make fuzz-run SECONDS=N: every fuzz target for N seconds; fails on any
# crash, leak, timeout or out-of-memory. FUZZ_JOBS=N runs N targets at a
# time; FUZZ_TARGETS="a b" only those targets. Then the random-event run of
# the main window (the test build's program, under its sanitizers):
# RANDOM_SEEDS, the seeds that once found faults unless told, however long
# they take, then seeds from the clock while N seconds remain;
# RANDOM_EVENTS=N events a seed, 2000 unless told; RANDOM_PLATFORM=xcb or
# offscreen every seed on that platform, both (unless told) each seed on
# each, empty a pair of seeds on each.
SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=
RANDOM_EVENTS ?= 2000
RANDOM_SEEDS ?= 21 1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 2001 2002 2003 3101 5538 6104 7008
RANDOM_PLATFORM ?= both
build-random-events: deps build/$(TEST_PRESET)/build.ninja
	cmake --build --preset $(TEST_PRESET) --target vialtro_app_tests -j $(JOBS)

fuzz-run: fuzz build-random-events
	JOBS=$(FUZZ_JOBS) TARGETS="$(FUZZ_TARGETS)" RANDOM_EVENTS=$(RANDOM_EVENTS) \
	    RANDOM_SEEDS="$(RANDOM_SEEDS)" RANDOM_PLATFORM="$(RANDOM_PLATFORM)" \
	    APP_TESTS=build/$(TEST_PRESET)/bin/vialtro_app_tests sh scripts/fuzz-run.sh $(SECONDS)

clean:
	rm -rf build
