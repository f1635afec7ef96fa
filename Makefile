# The two commands that set everything up on a fresh machine: `make play` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps build build-asan test test-default test-asan fuzz play bench format format-check clean

deps:
	@./scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test-default: build
	@ctest --preset default -j $(JOBS)

test-asan: build-asan
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j $(JOBS)

# Runs every fuzz target for a bounded time, seeded from its corpus; a crash fails the run.
fuzz: deps
	@./scripts/run-fuzzers $(FUZZ_SECONDS)

test: format-check test-default test-asan fuzz

play: build
	@./scripts/play

bench: build
	@./build/default/boltsquad_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on any tracked C++ file that `make format` would change.
format-check: deps
	@files=$$(git ls-files '*.cpp' '*.h'); \
	[ -n "$$files" ] || { echo "format-check: no C++ files listed by git"; exit 1; }; \
	clang-format --dry-run -Werror $$files && echo "format-check: every C++ file is formatted"

clean:
	rm -rf build
