# The two commands that set everything up on a fresh machine: `make play` and `make test`.
JOBS ?= $(shell nproc)
# Seconds for each fuzz target in make test (two targets).
FUZZ_SECONDS ?= 30

.PHONY: deps build build-asan test test-default test-asan fuzz play-check package package-test play bench \
	format format-check clean web serve-web test-web measure-web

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

# Random play against the sanitizer build over a fixed range of seeds (about a minute); a violation
# fails the run and leaves its scripts in build/play-check/. scripts/run-play-checker runs longer.
PLAY_CHECK_SESSIONS ?= 4
play-check: build-asan
	@ASAN_OPTIONS=detect_leaks=1 BOLTSQUAD_BINARY=build/asan/boltsquad ./scripts/run-play-checker --sessions $(PLAY_CHECK_SESSIONS) 1

# The Debian package, from an optimised build without the developers' checks, into build/.
package: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@rm -f build/boltsquad_*.deb build/release/boltsquad_*.deb
	@cd build/release && cpack -G DEB >/dev/null
	@cp build/release/boltsquad_*.deb build/
	@echo "package: $$(ls build/boltsquad_*.deb)"

# Installs the package on this machine, plays the installed game and removes the package again.
package-test: package
	@./scripts/test-package build/boltsquad_*.deb

test: format-check test-default test-asan fuzz play-check package-test test-web

# The browser's build (build/web/), with Debian's emscripten; scripts/install-web-deps installs
# what it and its tests need, so that `make play` stays as light as it is.
web:
	@JOBS=$(JOBS) ./scripts/build-web

# Serves build/web/ on localhost; WEB_HOST=0.0.0.0 also lets a phone on the same network in.
WEB_PORT ?= 8080
WEB_HOST ?= 127.0.0.1
serve-web: web
	@node tests/web/server.mjs build/web $(WEB_PORT) $(WEB_HOST)

# The browser's build played in Debian's chromium, headless (a few minutes).
test-web: build web
	@status=0; for test in tests/web/*.test.mjs; do \
	  BOLTSQUAD_BINARY=build/default/boltsquad node --test $$test || status=1; \
	done; exit $$status

# The page's download, first frame and battle frame times beside the desktop window's (minutes).
measure-web: build web
	@BOLTSQUAD_BINARY=build/default/boltsquad node bench/web_measure.mjs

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
